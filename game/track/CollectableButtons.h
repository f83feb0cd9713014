#pragma once
#include "platform/core/Object.h"

namespace rs {

class DecisionGate;

// A button of a decision gate: every bullet that hits it adds its power to the gate's power
// level (a power button) or count level (a count button).
class CollectableButtons : public Behaviour {
  public:
    bool power = false;  // true: feeds the power level; false: the count level
    DecisionGate* gate = nullptr;
    bool pressing = false;
    float punchAmount = 0;
    Object* buttonObject = nullptr;  // the visible button that is punched

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rs
