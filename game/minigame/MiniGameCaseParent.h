#pragma once
#include "platform/core/Object.h"

namespace rs {

class BulletCase;

// The holder of one mini game case: its trigger volume receives the shots.
class MiniGameCaseParent : public Behaviour {
  public:
    BulletCase* bulletCase = nullptr;
    bool active = false;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rs
