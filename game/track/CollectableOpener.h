#pragma once
#include "platform/core/Object.h"

namespace rs {

class CollectablePosition;

// A trigger placed inside a layered block's tree: it leaves the block when it wakes (so the block's
// shrinking does not take it along) and switches itself off when the runner passes.
class CollectableOpener : public Behaviour {
  public:
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    const CollectablePosition* Block() const { return block_; }

  private:
    CollectablePosition* block_ = nullptr;
};

}  // namespace rs
