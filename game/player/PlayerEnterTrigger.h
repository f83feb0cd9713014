#pragma once
#include "platform/core/Object.h"

namespace rs {

// A sensor at the mini game's end: tells the mini game once that the runner has arrived.
class PlayerEnterTrigger : public Behaviour {
  public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rs
