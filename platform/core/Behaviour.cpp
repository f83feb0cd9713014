/*
 * Switches a behaviour on and off and passes its routines to the scene's scheduler, with the
 * behaviour as their runner.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"

namespace rs {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an active object and a past Awake, only the flag changes and neither OnEnable nor
    // OnDisable is called from here; enabling may wake the behaviour instead.
    if (!object().ActiveInHierarchy() || !awake_) {
        if (enabled && object().ActiveInHierarchy() && scene().CanWake()) scene().WakeBehaviour(*this);
        return;
    }
    if (enabled) {
        OnEnable();
        if (!started_) scene().QueueStart(*this);
    } else {
        OnDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && object().ActiveInHierarchy();
}

RoutineId Behaviour::StartRoutine(Routine&& routine) {
    if (!object().ActiveInHierarchy() || IsRemoved()) return 0;  // an inactive runner runs nothing
    return scene().Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    scene().Routines().Stop(id);
}
void Behaviour::StopAllRoutines() {
    scene().Routines().StopAllOf(this);
}

}  // namespace rs
