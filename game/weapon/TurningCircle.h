#pragma once
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace rs {

// A circle that turns step by step on its own, from waking for as long as it exists.
class TurningCircle : public Behaviour {
  public:
    int layerCount = 0;
    float bulletAmount = 0;

    void Awake() override;
    Routine RotateMainCircle();

  private:
    float stepAngle = 0;
    float currentAngle = 0;

  public:
    Object* mainCircle = nullptr;
};

}  // namespace rs
