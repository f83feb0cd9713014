/*
 * Wears a barrel down under bullets and decides what the runner's touch does to it. Trigger
 * contacts are sorted by tag: bullets subtract power until the barrel breaks and throws out its
 * prize, while the runner either wins the level or is bounced back, depending on onTrack. The
 * flags broken_ and knockedOver_ keep the two endings apart, since a broken barrel cannot be
 * knocked over and a knocked-over one ignores bullets. Code that sets the power of a finale barrel
 * must call SetPower afterwards, because Awake writes the label for track barrels only.
 */
#include "game/finale/FinalObject.h"

#include "game/finale/FinishManager.h"
#include "game/level/LevelContext.h"
#include "game/level/LevelFlow.h"
#include "game/level/Tags.h"
#include "game/player/PlayerMovement.h"
#include "game/weapon/BulletScript.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Text3D.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace rs {

void FinalObject::Awake() {
    text_.reserve(16);
    if (prizeObject) {
        if (Collider* c = prizeObject->GetComponent<Collider>()) c->SetEnabled(false);
        // Taken once, while the prize is at rest, so each hop in BulletHit ends at the same place
        // however many hits overlap.
        prizeStart = prizeObject->transform().Position();
    } else {
        Log::Printf("barrel '%s' has no money prize", object().name().c_str());
    }
    powerText = object().GetComponentInChildren<Text3D>();
    if (barrelBody) startScale = barrelBody->transform().LocalScale();
    if (onTrack) SetPower();
}

void FinalObject::ShowPower(void (*format)(float, std::string&)) {
    if (!powerText) return;
    format(power, text_);
    powerText->SetText(text_);
}

void FinalObject::SetPower() {
    ShowPower(FormatGeneral);
}

void FinalObject::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.CompareTag(Tags::Bullet)) {
        BulletHit(o);
    } else if (o.CompareTag(Tags::Player)) {
        RunnerTouched(other);
    }
}

void FinalObject::BulletHit(Object& bullet) {
    // This returns before Deactivate, so a tipped barrel does not use up the bullets that meet it.
    if (knockedOver_) return;
    BulletScript* b = bullet.GetComponent<BulletScript>();
    if (!b) {
        Log::Printf("barrel '%s': a \"Bullet\" without a bullet behaviour hit it", object().name().c_str());
        return;
    }
    Services::Haptic().Light();
    power -= b->bulletPower;
    ShowPower(FormatWhole);
    // One shake runs at a time: Shake clears the flag after its second wait, and hits until then
    // still cost power.
    if (!shaking) {
        StartRoutine(Shake());
        shaking = true;
    }
    b->Deactivate(true, true);
    // With power 5 and bullets of 2 the barrel goes 3, 1, -1: the third hit breaks it, and Break
    // overwrites the negative label with 0.
    if (power > 0) {
        if (prizeObject) Tweens::Jump(prizeObject->transform(), prizeStart, 0.2f, 1, 0.2f);
        return;
    }
    Break();
}

void FinalObject::Break() {
    broken_ = true;
    if (powerText) powerText->SetText("0");
    // BulletHit does not test broken_, so an end to the hits rests on switching off this collider.
    if (Collider* own = object().GetComponent<Collider>()) own->SetEnabled(false);
    Tweens::Scale(transform(), Vec3(0.0f), 0.2f);
    const LevelContext& level = LevelContext::Of(*this);
    level.sounds.Play(GameSound::BarrelBroken);
    level.Shake(CameraShake::BarrelBroken);
    if (prizeObject) {
        Transform& prize = prizeObject->transform();
        // Ends a hop still running from an earlier hit, which would pull against the fall.
        Tweens::Kill(&prize);
        if (Collider* c = prizeObject->GetComponent<Collider>()) c->SetEnabled(true);
        // Detached with its world place kept; as a child it would shrink to nothing with the
        // barrel.
        prize.SetParent(nullptr, true);
        if (prizeLanding) prizeLanding->SetParent(nullptr, true);
        // A mark at z 40 gives a landing at 42.5; without a mark the offset counts from the prize
        // itself.
        const Vec3 landing =
            (prizeLanding ? prizeLanding->Position() : prize.Position()) + Vec3(0.0f, 0.0f, 2.5f);
        Tweens::Jump(prize, landing, 1.3f, 1, 0.5f);
        Tweens::Rotate(prize, prize.EulerAngles() + Vec3(0.0f, 180.0f, 0.0f), 0.2f, RotateMode::Fast);
        Transform* t = &prize;
        Tweens::Scale(prize, prize.LocalScale() * 1.1f, 0.2f).OnComplete([t] {
            Tweens::Scale(*t, t->LocalScale() / 1.1f, 0.2f);
        });
    }
    if (Object* burst = level.Spawn(PoolTags::BarrelBreakParticle,
                                    transform().Position() + Vec3(0.0f, 2.0f, 0.0f), IdentityQuat()))
        ParticleSystem::PlayAll(*burst);
}

void FinalObject::RunnerTouched(Collider& runner) {
    LevelContext& level = LevelContext::Of(*this);
    if (FinishManager* finish = level.finish.get()) {
        finish->CheckHighScore(row);
    } else {
        Log::Info("barrel touched: the level has no FinishManager to record the row");
    }
    if (!onTrack) {
        Services::Haptic().Success();
        runner.SetEnabled(false);
        if (Collider* own = object().GetComponent<Collider>()) own->SetEnabled(false);
        // Set before WinGame, so that anything asking StoppedRow during the win already finds this
        // barrel.
        stoppedRunner_ = true;
        if (LevelFlow* flow = level.flow.get()) flow->WinGame();
        return;
    }
    PlayerMovement* player = level.runner.get();
    // A runner already jumping gets no second jump, and the barrel it touches stays standing.
    if (!player || player->jumping) return;
    Services::Haptic().Failure();
    StartRoutine(player->Jump());
    player->jumping = true;
    KnockOver();
}

void FinalObject::KnockOver() {
    if (knockedOver_ || broken_) return;
    knockedOver_ = true;
    // Rolled aside onto the track, away from the runner, then gone; its prize stays inside.
    Transform& t = transform();
    Tweens::LocalRotate(t, {90, 0, 0}, 0.45f).SetEase(Ease::OutBounce);
    // The tipping ends at 0.45 s; the shrinking runs from 1.15 s to 1.5 s.
    Tweens::Scale(t, Vec3(0.0f), 0.35f).SetDelay(1.15f).SetEase(Ease::InQuad);
    StartRoutine(StopBlocking());
}

Routine FinalObject::StopBlocking() {
    // Not inside the contact that knocked it over: the runner hears of that contact too.
    co_await NextFrame();
    if (Collider* own = object().GetComponent<Collider>()) own->SetEnabled(false);
}

// Both targets come from startScale, not the current scale, so repeated shakes do not add up. Each
// wait outlasts its tween by one frame's time: at 0.02 s a frame they last 0.22 s and 0.12 s, so a
// new shake can start about 0.34 s after the hit.
Routine FinalObject::Shake() {
    if (barrelBody) Tweens::ScaleX(barrelBody->transform(), startScale.x * 1.1f, 0.2f);
    co_await Wait(Time::DeltaTime() + 0.2f);
    if (barrelBody) Tweens::ScaleX(barrelBody->transform(), startScale.x, 0.1f);
    co_await Wait(Time::DeltaTime() + 0.1f);
    shaking = false;
}

void FinalObject::TargetRule(const Object& target, SetupReport& report, const char* what) {
    report.Require(target.GetComponentInChildren<Text3D>() != nullptr, "",
                   std::string("the ") + what + " needs a 3D text for its power");
    // Bullets and the runner both arrive through OnTriggerEnter, so the collider has to be a
    // trigger on the target itself.
    const Collider* own = target.GetComponent<Collider>();
    report.Require(own && own->isTrigger, "",
                   std::string("the ") + what + " needs a trigger collider of its own");
}

RS_REGISTER_COMPONENT(FinalObject) {
    type.Field("power", &FinalObject::power)
        .Field("varilInside", &FinalObject::barrelBody)
        .Field("moneyObject", &FinalObject::prizeObject)
        .Field("moneyFallPosition", &FinalObject::prizeLanding)
        .Field("zNum", &FinalObject::row, FieldRange{0, 1000})
        .Field("inGameVaril", &FinalObject::onTrack)
        .Rule([](const FinalObject& f, SetupReport& r) {
            r.Require(f.barrelBody != nullptr, "varilInside", "the barrel needs its body, which shakes");
            // Require returns whether the check held, so the collider is looked up only on a prize
            // that exists.
            if (r.Require(f.prizeObject != nullptr, "moneyObject", "the barrel needs a money prize inside"))
                r.Require(f.prizeObject->GetComponent<Collider>() != nullptr, "moneyObject",
                          "the prize needs a collider, switched on when the barrel breaks");
            r.Require(f.prizeLanding != nullptr, "moneyFallPosition",
                      "the barrel needs a landing mark for its prize");
            FinalObject::TargetRule(f.object(), r, "barrel");
        });
}

}  // namespace rs
