/*
 * A shootable container that morphs as it loses power and gives up its prizes. A bullet's trigger
 * takes the gun's power off the collectable, refreshes the label and pushes three blend shapes on
 * in turn; once the power is used up, the collectable shrinks away and its prizes hop to the
 * runner. A runner who touches it first knocks the prizes loose instead. Both paths end in
 * ReleasePrizes, where released_ lets only the first one count.
 */
#include "game/finale/FinalCollectable.h"

#include "game/finale/FinalObject.h"
#include "game/level/LevelContext.h"
#include "game/level/Tags.h"
#include "game/player/Pickup.h"
#include "game/player/PlayerMovement.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/BlendShapeRenderer.h"
#include "platform/render/Text3D.h"
#include "platform/tween/Tweens.h"

namespace rs {

namespace {
// The blend amount that the hits using up the whole start power add together.
constexpr float kBlendPerStartPower = 250.0f;
// The released prizes' hop: seconds and height.
constexpr float kPrizeHopTime = 0.5f;
constexpr float kPrizeHopPower = 3.0f;
}  // namespace

void FinalCollectable::Awake() {
    text_.reserve(16);
    // The prizes inside are taken only once the collectable is shot down and they are released.
    for (Object* money : prizes)
        if (Collider* c = money ? money->GetComponent<Collider>() : nullptr) c->SetEnabled(false);
    // The label is looked up before ShowPower, which does nothing without one.
    powerText = object().GetComponentInChildren<Text3D>();
    startPower = power;
    ShowPower();
    // Blend per point of power: a start power of 50 gives 5, so a hit of power 2 asks for 10.
    blendIncreaseAmount = kBlendPerStartPower / startPower;
}

// For a power given after Awake: the start power and the blend per point are worked out again, or
// the morph would still run at the old power's pace.
void FinalCollectable::SetPower() {
    startPower = power;
    blendIncreaseAmount = kBlendPerStartPower / power;
    ShowPower();
}

void FinalCollectable::ShowPower() {
    if (!powerText) return;
    // The last hit may take more than is left: 3 less 5 is -2, which is shown as 0.
    FormatWhole(power < 0.0f ? 0.0f : power, text_);
    powerText->SetText(text_);
}

void FinalCollectable::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.CompareTag(Tags::Bullet)) {
        // The bullet is spent before the hit is counted: its collider goes off so it cannot strike
        // something else, and zero scale hides it.
        other.SetEnabled(false);
        o.transform().SetLocalScale(Vec3(0.0f));
        BulletHit(o);
    } else if (o.CompareTag(Tags::Player)) {
        ReleasePrizes(false);
    }
}

void FinalCollectable::BulletHit(Object&) {
    const ShootingScript* gun = LevelContext::Of(*this).gun.get();
    if (!gun) {
        Log::Printf("collectable '%s' hit, but the level has no gun to give the hit's power",
                    object().name().c_str());
        return;
    }
    // The power must fall before IncreaseBlendShape runs, since that method tests it to decide
    // whether this hit was the last. At zero or below it is left alone.
    if (power > 0.0f) power -= gun->stats.power;
    ShowPower();
    IncreaseBlendShape(blendIncreaseAmount * gun->stats.power);
}

// Fills the shapes in order and carries what one cannot hold into the next by calling itself. The
// first shape fills at one and a half times the pace: an amount of 10 adds 15.
void FinalCollectable::IncreaseBlendShape(float increaseAmount) {
    if (firstBlend < kFirstMost) {
        firstBlend += increaseAmount * 1.5f;
        if (firstBlend > kFirstMost) {
            // The carry comes before the clamp: firstBlend is still over its limit here, so the
            // inner call passes on to the second shape.
            IncreaseBlendShape(firstBlend - kFirstMost);
            firstBlend = kFirstMost;
        }
    } else if (secondBlend < kSecondMost) {
        secondBlend += increaseAmount;
        if (secondBlend >= kSecondEnd) {
            IncreaseBlendShape(secondBlend - kSecondMost);
            secondBlend = kSecondMost;
        }
    } else if (thirdBlend < kThirdMost) {
        thirdBlend += increaseAmount;
        if (thirdBlend > kThirdMost) thirdBlend = kThirdMost;
    }
    DriveShape(2, 0.5f);
    DriveShape(0, 0.2f);
    DriveShape(1, 0.2f);
    // A carried hit reaches this in the inner call and again in the outer one; released_ keeps the
    // prizes from being let go twice.
    if (power <= 0.0f) {
        Tweens::Scale(transform(), Vec3(0.0f), 0.2f);
        if (Collider* own = object().GetComponent<Collider>()) own->SetEnabled(false);
        ReleasePrizes(true);
    }
}

float& FinalCollectable::CurrentOf(int shape) {
    return shape == 0 ? currentFirstBlend : (shape == 1 ? currentSecondBlend : currentThirdBlend);
}

float& FinalCollectable::TargetOf(int shape) {
    return shape == 0 ? firstBlend : (shape == 1 ? secondBlend : thirdBlend);
}

// Eases the shown weight towards its target. A hit moves the target at once, while the current
// value follows over the duration and is what the renderer gets on each update. On completion the
// target is read afresh, so the weight ends exactly on it.
void FinalCollectable::DriveShape(int shape, float duration) {
    // Every callback holds at most two words, so a hit allocates nothing for them.
    float* current = &CurrentOf(shape);
    Tweens::Float(
        current, &object(), [current] { return *current; }, [current](float v) { *current = v; },
        TargetOf(shape), duration)
        .OnUpdate([this, shape] {
            if (renderer) renderer->SetBlendShapeWeight(shape, CurrentOf(shape));
        })
        .OnComplete([this, shape] {
            if (renderer) renderer->SetBlendShapeWeight(shape, TargetOf(shape));
        });
}

void FinalCollectable::ReleasePrizes(bool toRunner) {
    if (released_) return;
    released_ = true;
    // Null also when the level has no runner; the prizes are then knocked loose even after a
    // shoot-down.
    PlayerMovement* runner = toRunner ? LevelContext::Of(*this).runner.get() : nullptr;
    float side = -1.0f;
    for (Object* money : prizes) {
        if (!money) continue;
        Transform& t = money->transform();
        // Detached first, so that the collectable shrinking to nothing does not shrink the prizes
        // with it.
        t.SetParent(nullptr, true);
        Tweens::Rotate(t, t.EulerAngles() + Vec3(0.0f, 180.0f, 0.0f), kPrizeHopTime, RotateMode::Fast);
        if (runner) {
            // Over to the runner, where it will be as they land, a little apart; taken on landing.
            const Vec3 r = runner->transform().Position();
            // The runner keeps moving during the hop: at a forward speed of 6, half a second puts
            // the landing 3 units ahead.
            const float ahead = runner->forwardMovementSpeed * kPrizeHopTime;
            const Vec3 landing(r.x + 0.25f * side, t.Position().y, r.z + ahead);
            // Two words held, so that the callback fits in place and a prize's hop allocates nothing.
            Tweens::Jump(t, landing, kPrizeHopPower, 1, kPrizeHopTime)
                .SetEase(Ease::Linear)
                .OnComplete([money, runner] {
                    // Awake turned the prize's collider off and nothing here turns it on again, so
                    // the prize is handed over directly rather than by a trigger.
                    Pickup* pickup = money->GetComponent<Pickup>();
                    Collider* collider = money->GetComponent<Collider>();
                    if (pickup && collider) pickup->TakenBy(*runner, *collider);
                });
        } else {
            // Knocked loose, off the side of the track, and gone.
            const Vec3 landing = t.Position() + Vec3(1.2f * side, -0.6f, 0.8f);
            Tweens::Jump(t, landing, 1.0f, 1, kPrizeHopTime).SetEase(Ease::Linear);
            // The delay equals the hop's length, so the prize starts to shrink as it lands and is
            // gone a quarter of a second later.
            Tweens::Scale(t, Vec3(0.0f), 0.25f).SetDelay(kPrizeHopTime);
        }
        // Runs -1, 0, 1 for three prizes, which spreads them left, middle and right; empty entries
        // take no place.
        side += 1.0f;
    }
}

int FinalCollectable::Stage() const {
    // Tested from the last shape back, because earlier shapes stay filled once a later one begins;
    // the other order would stop at 1.
    if (thirdBlend > 0.0f) return 3;
    if (secondBlend > 0.0f) return 2;
    if (firstBlend > 0.0f) return 1;
    return 0;
}

RS_REGISTER_COMPONENT(FinalCollectable) {
    type.Field("_renderer", &FinalCollectable::renderer)
        .Field("moneysInside", &FinalCollectable::prizes)
        .Rule([](const FinalCollectable& f, SetupReport& r) {
            if (r.Require(f.renderer != nullptr, "_renderer", "the collectable needs the mesh it morphs"))
                r.Require(f.renderer->BlendShapeCount() >= 3, "_renderer",
                          "the collectable's mesh needs three blend shapes");
            FinalObject::TargetRule(f.object(), r, "collectable");
        });
}

}  // namespace rs
