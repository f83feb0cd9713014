#pragma once
#include "platform/core/Object.h"

namespace rs {

// Something the runner takes by running into it. The runner reports what it touched; the pickup
// says what it gives and what becomes of it, so a pickup pays once whatever its tag. A kind of
// pickup takes the base's set-up rule with type.Base<Pickup>(): a trigger collider of its own.
class Pickup : public Behaviour {
  public:
    // The runner `runner` has run into `touched`, a collider of this pickup's object. Routines the
    // taking starts (a reward popup) run on the runner.
    virtual void TakenBy(Behaviour& runner, Collider& touched) = 0;
};

}  // namespace rs
