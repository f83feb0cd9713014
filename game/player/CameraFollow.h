#pragma once
#include <vector>

#include "game/player/CameraValues.h"
#include "platform/core/Object.h"

namespace rs {

// Keeps this object at a fixed offset from a target after all movement, optionally holding its
// world x within bounds; can glide to another stored view.
class CameraFollow : public Behaviour {
  public:
    Transform* target = nullptr;
    Vec3 offset{0, 0, 0};
    bool clamped = false;
    Vec2 clamp{0, 0};
    std::vector<CameraValues> views;
    bool follow = false;

    void Awake() override;
    void LateUpdate() override;
    void SetValues(int num);
};

}  // namespace rs
