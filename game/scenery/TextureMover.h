#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rs {

class MeshRenderer;

// Scrolls its renderer's main texture at a steady speed (a conveyor belt, running water).
class TextureMover : public Behaviour {
  public:
    Vec2 moveSpeed{0, 0};

    void Awake() override;
    void Update() override;

    Vec2 CurrentOffset() const { return currentOffset; }

  private:
    MeshRenderer* renderer_ = nullptr;
    Vec2 currentOffset{0, 0};
};

}  // namespace rs
