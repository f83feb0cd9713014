#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace rs {

class Collider;
class Routine;
using RoutineId = std::uint64_t;

// A component with the lifecycle calls. Only behaviours of objects active in the hierarchy get
// calls; a disabled behaviour gets none (its routines go on, as they belong to the scheduler).
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsAwake() const { return awake_; }
    bool HasStarted() const { return started_; }
    bool IsActiveAndEnabled() const;
    // Turns this behaviour's per-frame and after-movement calls off while it has nothing to do
    // each frame (it still wakes, starts, and hears trigger contacts), and on again when something
    // gives it work. Off or on, it keeps its place in the frame's order.
    void SetPerFrameCalls(bool on) { perFrame_ = on; }
    bool PerFrameCalls() const { return perFrame_; }

    // Lifecycle.
    virtual void Awake() {}       // once, when the object is first active
    virtual void Start() {}       // once, before its first per-frame call
    virtual void Update() {}      // each frame
    virtual void LateUpdate() {}  // each frame, after all movement
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Routines run by this behaviour (it is their runner, whoever owns the routine's code).
    RoutineId StartRoutine(Routine&& routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

  private:
    friend class Object;
    friend class Scene;
    bool enabled_ = true;
    bool perFrame_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace rs
