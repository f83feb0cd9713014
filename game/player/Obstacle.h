#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace rs {

class ParticleSystem;

// An obstacle on the track ("Engel"): the runner that runs into it is knocked back (PlayerMovement),
// and the obstacle is knocked over by it. Its barrier tips forward onto the track, its debris
// bursts, and from then on it stops nothing: its colliders go off and it sinks away, so a runner
// who does not steer loses a few metres once per obstacle, never gets stuck behind one.
class Obstacle : public Behaviour {
  public:
    Transform* barrier = nullptr;                // what tips over (pivoting at its foot)
    ParticleSystem* shatterParticles = nullptr;  // the burst when it is knocked over
    float fallTime = 0.45f;                      // seconds to tip over onto the track
    float vanishDelay = 0.7f;                    // seconds it lies there
    float vanishTime = 0.35f;                    // seconds to sink away
    bool knockedOver = false;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void KnockOver();

  private:
    Routine StopBlocking();

    std::vector<Collider*> colliders_;  // its own and its children's, taken when it wakes
};

}  // namespace rs
