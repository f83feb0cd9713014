/*
 * Throws bursts of particles from a fixed pool and moves them until their life runs out.
 * OnActiveChanged sizes the pool, Play fills free slots, and Simulate ages the particles and frees
 * their slots again. A slot is free exactly when its life is 0, and alive_ counts the others, so
 * code that changes one must change the other. Particles live in world space and do not follow the
 * object once thrown.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/io/FieldRegistry.h"
#include "platform/render/RenderWorld.h"

namespace rs {

ParticleSystem::~ParticleSystem() {
    if (listed_) RenderWorld::Unlist(scene(), &RenderWorld::particles, this);
}

void ParticleSystem::OnAttached() {
    scene().Module<RenderWorld>().particles.Add(this);
    listed_ = true;
    // Mixes in the address so that systems playing at the same moment do not throw identical
    // bursts.
    seed_ ^= static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this) >> 4);
}

// Going inactive drops the live particles at once; coming back starts a new burst only with
// playOnAwake.
void ParticleSystem::OnActiveChanged(bool active) {
    if (!active) {
        Stop();
        return;
    }
    if (object().IsTemplate()) return;
    // The pool is made when the system first comes alive (a pooled effect when the pool makes
    // it), so that a burst in play allocates nothing.
    const std::size_t want = static_cast<std::size_t>(std::max(burstCount, 0)) * 2;
    if (pool_.size() < want) pool_.resize(want);
    if (playOnAwake) Play();
}

// A xorshift step; the top 24 bits over 2^24 give a float from 0 up to but not including 1, with
// no rounding.
float ParticleSystem::NextRandom() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
    if (burstCount <= 0 || lifetime <= 0) return;
    const std::size_t want = static_cast<std::size_t>(burstCount) * 2;
    if (pool_.size() < want) pool_.resize(want);  // made once; grows only if the burst grows
    const Vec3 origin = transform().Position();
    const Quat rot = transform().Rotation();
    const float cosSpread = std::cos(Clamp(spread, 0.0f, 180.0f) * kDegToRad);
    // Kept across the whole burst: slots behind it are already in use, so the pool is walked once
    // rather than once per particle.
    std::size_t cursor = 0;
    for (int n = 0; n < burstCount; ++n) {
        Particle* slot = nullptr;
        for (; cursor < pool_.size(); ++cursor)
            if (pool_[cursor].life <= 0) {
                slot = &pool_[cursor++];
                break;
            }
        // All slots are live here, so no life is 0 in the division. The count drops for the
        // particle lost and rises again below for the new one.
        if (!slot) {  // the pool is full: the particle nearest its end is taken over
            slot = &pool_[0];
            for (auto& p : pool_)
                if (p.age / p.life > slot->age / slot->life) slot = &p;
            --alive_;
        }
        // A direction in the cone about +y, turned to the object's up axis.
        const float z = 1.0f - NextRandom() * (1.0f - cosSpread);
        const float a = NextRandom() * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 dir = rot * Vec3(r * std::cos(a), z, r * std::sin(a));
        slot->position = origin;
        slot->velocity = dir * startSpeed * (0.55f + 0.45f * NextRandom());
        slot->age = 0;
        // A lifetime of 0.8 gives lives from 0.56 to 0.8, so a burst thins out instead of
        // vanishing in one frame.
        slot->life = lifetime * (0.7f + 0.3f * NextRandom());
        slot->sizeScale = 0.7f + 0.6f * NextRandom();
        ++alive_;
    }
}

void ParticleSystem::Stop() {
    for (auto& p : pool_) p.life = 0;
    alive_ = 0;
}

void ParticleSystem::Simulate(float dt) {
    if (alive_ == 0) return;
    const Vec3 fall(0, -9.81f * gravity * dt, 0);
    // About 0.975 for a 1/60 s step. The floor of 0 stops a step longer than 2/3 s from turning
    // the velocity round.
    const float drag = std::max(0.0f, 1.0f - 1.5f * dt);
    for (auto& p : pool_) {
        if (p.life <= 0) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.life = 0;
            --alive_;
            continue;
        }
        p.velocity = p.velocity * drag + fall;
        p.position += p.velocity * dt;
    }
}

void ParticleSystem::PlayAll(Object& o) {
    for (const auto& c : o.Components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && !p->IsRemoved()) p->Play();
    for (Transform* child : o.transform().Children()) PlayAll(child->object());
}

RS_REGISTER_COMPONENT(ParticleSystem) {
    type.Field("burstCount", &ParticleSystem::burstCount, FieldRange{0, 1000})
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("spread", &ParticleSystem::spread)
        .Field("playOnAwake", &ParticleSystem::playOnAwake);
}

}  // namespace rs
