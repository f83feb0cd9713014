#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace rs {

class MeshRenderer;
class ParticleSystem;

// What the runner shows when it is knocked back: its body shakes, its colours flash and fade back,
// a burst of particles flies off it and the "bump" sound plays. The knock-back hop plays it as it
// starts, whoever started it (an obstacle, with a medium pulse of its own; a barrel on the track,
// with its failure pulse).
class RunnerHitFeedback : public Behaviour {
  public:
    Transform* body = nullptr;                  // shaken: its local position is punched
    std::vector<MeshRenderer*> flashRenderers;  // every material of these flashes
    ParticleSystem* particles = nullptr;
    Color flashColor{1, 1, 1, 1};
    float flashTime = 0.3f;       // seconds back to their own colours
    Vec3 shake{0.25f, 0.08f, 0};  // local units of the body's first swing
    float shakeTime = 0.45f;
    int plays = 0;

    void Awake() override;
    void Play();

  private:
    struct Flashed {
        MeshRenderer* renderer;
        std::size_t material;
        Color own;
    };
    std::vector<Flashed> flashed_;
};

}  // namespace rs
