/*
 * Plays the runner's hit effects: a shaken body, flashing materials, particles, a sound and a
 * camera shake. Awake records one entry per material with its own colour. Play, which the
 * knock-back hop calls, sets those materials to the flash colour and fades them back to the
 * recorded ones.
 */
#include "game/player/RunnerHitFeedback.h"

#include "game/level/LevelContext.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace rs {

void RunnerHitFeedback::Awake() {
    // Their own colours, taken once: a flash during a flash fades back to these, not to a mix.
    flashed_.clear();
    for (MeshRenderer* r : flashRenderers)
        if (r)
            for (std::size_t i = 0; i < r->MaterialCount(); ++i)
                flashed_.push_back({r, i, r->GetMaterial(i).color});
}

void RunnerHitFeedback::Play() {
    ++plays;
    if (body) Tweens::PunchPosition(*body, shake, shakeTime, 12, 0.5f);
    for (const Flashed& f : flashed_) {
        Material* m = &f.renderer->GetMaterial(f.material);
        // Stops a fade still running from an earlier hit; otherwise two tweens would write the
        // same colour.
        Tweens::Kill(m);
        // Alpha stays the material's own, so a see-through part does not turn solid during the
        // flash.
        m->color = Color(flashColor.x, flashColor.y, flashColor.z, f.own.w);
        // The tween's functions keep a raw pointer to the material, so it must stay in place until
        // the fade ends.
        Tweens::Color(
            m, &object(), [m] { return m->color; }, [m](Color c) { m->color = c; }, f.own, flashTime)
            .SetEase(Ease::InQuad);
    }
    if (particles) particles->Play();
    const LevelContext& level = LevelContext::Of(*this);
    level.sounds.Play(GameSound::Bump);
    level.Shake(CameraShake::KnockBack);
}

RS_REGISTER_COMPONENT(RunnerHitFeedback) {
    type.Field("_body", &RunnerHitFeedback::body)
        .Field("_flashRenderers", &RunnerHitFeedback::flashRenderers)
        .Field("_particles", &RunnerHitFeedback::particles)
        .Field("flashColor", &RunnerHitFeedback::flashColor)
        .Field("flashTime", &RunnerHitFeedback::flashTime)
        .Field("shake", &RunnerHitFeedback::shake)
        .Field("shakeTime", &RunnerHitFeedback::shakeTime)
        .Rule([](const RunnerHitFeedback& f, SetupReport& r) {
            // Play copes with a missing body or particles, but only the body is demanded here.
            r.Require(f.body != nullptr, "_body", "the hit feedback needs the body it shakes");
            for (const MeshRenderer* m : f.flashRenderers)
                r.Require(m != nullptr, "_flashRenderers", "every renderer to flash must be set");
            r.Require(f.flashTime > 0 && f.shakeTime > 0, "flashTime",
                      "the flash and the shake need a time above zero");
        });
}

}  // namespace rs
