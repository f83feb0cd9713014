#pragma once
#include "platform/core/Object.h"

namespace rs {

// A trigger volume that silently ends every bullet entering it.
class BulletDeactivator : public Behaviour {
  public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rs
