#include "game/player/Obstacle.h"

#include "game/level/Tags.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace rs {

void Obstacle::Awake() {
    colliders_ = object().GetComponentsInChildren<Collider>();
}

void Obstacle::OnTriggerEnter(Collider& other) {
    if (other.object().CompareTag(Tags::Player)) KnockOver();
}

void Obstacle::KnockOver() {
    if (knockedOver) return;
    knockedOver = true;
    if (shatterParticles) shatterParticles->Play();
    // Tipped forward, away from the runner, onto the track; a bounce as it lands.
    if (barrier) Tweens::LocalRotate(*barrier, {90, 0, 0}, fallTime).SetEase(Ease::OutBounce);
    Tweens::Scale(transform(), 0.0f, vanishTime).SetDelay(fallTime + vanishDelay).SetEase(Ease::InQuad);
    StartRoutine(StopBlocking());
}

Routine Obstacle::StopBlocking() {
    // Not inside the contact that knocked it over: the runner is told of that contact too, and its
    // knock-back must not depend on which of the two hears of it first.
    co_await NextFrame();
    for (Collider* c : colliders_) c->SetEnabled(false);
}

RS_REGISTER_COMPONENT(Obstacle) {
    type.Field("_barrier", &Obstacle::barrier)
        .Field("_shatterParticles", &Obstacle::shatterParticles)
        .Field("fallTime", &Obstacle::fallTime)
        .Field("vanishDelay", &Obstacle::vanishDelay)
        .Field("vanishTime", &Obstacle::vanishTime)
        .Rule([](const Obstacle& o, SetupReport& r) {
            r.Require(o.object().CompareTag(Tags::Obstacle), "", "an obstacle is tagged \"Engel\"");
            const Collider* own = o.object().GetComponent<Collider>();
            r.Require(own && own->isTrigger, "", "an obstacle needs a trigger collider on its own object");
            r.Require(o.barrier != nullptr, "_barrier", "the obstacle needs the barrier that tips over");
            r.Require(o.fallTime > 0 && o.vanishDelay >= 0 && o.vanishTime > 0, "fallTime",
                      "the obstacle's times must be above zero");
        });
}

}  // namespace rs
