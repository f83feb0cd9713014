#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rs {

class Object;

// One live particle, in world space.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float life = 0;  // 0: a free slot
    float sizeScale = 1;
};

// A burst of particles thrown from the object's position, spread in a cone of `spread` degrees
// around its up axis (180: every direction), slowed by gravity, shrinking and fading from the
// start to the end colour and size over their lifetime. The pool is made when the system first
// comes alive (again on a Play whose burst outgrew it) and reused; the render world simulates live particles
// every frame (headless too).
class ParticleSystem : public Component {
  public:
    ~ParticleSystem() override;

    int burstCount = 20;
    Color startColor{1, 0.85f, 0.2f, 1};
    Color endColor{1, 0.4f, 0.1f, 0};
    float startSpeed = 4;
    float gravity = 1;
    float lifetime = 0.8f;
    float startSize = 0.2f;
    float endSize = 0;
    float spread = 180;
    bool playOnAwake = false;

    // Emits a burst (into free slots; when the pool is full, the oldest particles are taken over).
    void Play();
    // Removes every live particle.
    void Stop();
    bool IsPlaying() const { return alive_ > 0; }
    std::size_t AliveCount() const { return alive_; }
    // Plays every particle system on the object and its children, depth-first.
    static void PlayAll(Object& o);

    void Simulate(float dt);
    const std::vector<Particle>& Particles() const { return pool_; }

    void OnAttached() override;
    void OnActiveChanged(bool active) override;

  private:
    float NextRandom();  // 0..1, own stream: particles never move the game's random numbers

    std::vector<Particle> pool_;
    std::size_t alive_ = 0;
    std::uint32_t seed_ = 0x9E3779B9u;
    bool listed_ = false;
};

}  // namespace rs
