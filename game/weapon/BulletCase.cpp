/*
 * Builds a ring of bullets on waking and, for a mini game case, turns each hit into a power gain
 * for one of them. Awake copies the template, gives each copy the case's power, then stores the
 * real count and the angle step, which ArrangeInCircle needs before it can place the bullets.
 * MiniGameHit advances the shared counter bulletNum, throws off a display copy of the last bullet,
 * pops that bullet, turns the ring and adds the hit's power at the new index.
 */
#include "game/weapon/BulletCase.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/level/GameLayers.h"
#include "game/level/LevelContext.h"
#include "game/level/Tags.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

namespace rs {

namespace {

constexpr int kHitRing = 6;  // mini game hits cycle through ring indexes 0 to 5
constexpr float kDegreesToRadians = 0.017453292f;

// A float as the log shows it: the shortest text that reads back as the same float, "1" rather
// than "1.0", with an exponent ("E-08", "E+15") only for very small or very large values.
void FloatText(float value, char* out, std::size_t size) {
    if (value == 0.0f) value = 0.0f;  // no "-0"
    char sci[64];
    ShortestScientific(value, sci, sizeof sci);
    const char* e = std::strchr(sci, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    // Exponents from -5 to 14 take the fixed form, so 0.00001 stays fixed while 0.000001 becomes
    // 1E-06. Inside this branch e is never null, because a missing exponent counts as 0.
    if (exponent < -5 || exponent >= 15) {
        const std::size_t mantissa = static_cast<std::size_t>(e - sci);
        std::snprintf(out, size, "%.*sE%c%02d", static_cast<int>(mantissa), sci, exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        return;
    }
    ShortestFixed(value, out, size);
}

// Running tweens are finished before they are dropped, so the next one starts from a settled pose
// instead of one caught halfway.
void CompleteAndKill(Transform& t) {
    Tweens::Complete(&t);
    Tweens::Kill(&t);
}

}  // namespace

void BulletCase::Awake() {
    if (!miniGameCase && bullseyeInside) bullseyeInside->SetActive(false);
    bulletsInside.clear();
    if (bulletAmount > 0 && (!bulletTemplate || !bulletReference)) {
        Log::Printf("case '%s': no bullet template or reference transform; the ring stays empty",
                    object().name().c_str());
    } else {
        bulletsInside.reserve(static_cast<std::size_t>(bulletAmount));
        for (int i = 0; i < bulletAmount; ++i) {
            Object* bullet = scene().Instantiate(bulletTemplate);
            if (!bullet) continue;
            Transform& t = bullet->transform();
            // As siblings of the reference, the bullets can take over its local scale, position
            // and angles unchanged. ArrangeInCircle later replaces the position.
            t.SetParent(bulletReference->Parent(), false);
            t.SetLocalScale(bulletReference->LocalScale());
            t.SetLocalPosition(bulletReference->LocalPosition());
            t.SetLocalEulerAngles(bulletReference->LocalEulerAngles());
            if (BulletScript* script = bullet->GetComponent<BulletScript>()) {
                // The power must be set before SetBullet, which derives the number and the tip
                // colour from it.
                script->bulletPower = power;
                script->SetBullet();
            } else {
                Log::Printf("case '%s': the bullet template has no bullet behaviour",
                            object().name().c_str());
            }
            bulletsInside.push_back(bullet);
        }
    }
    // Failed copies are left out, so the amount shrinks to what exists and the ring has no gap:
    // six bullets stand 60 degrees apart, five 72. An empty ring gets 0 instead of a division by
    // zero.
    bulletAmount = static_cast<int>(bulletsInside.size());
    singleBulletAngle = bulletAmount > 0 ? 360.0f / static_cast<float>(bulletAmount) : 0.0f;
    ArrangeInCircle();
}

void BulletCase::ArrangeInCircle() {
    // Both values are public and may differ, so the smaller one bounds the loop.
    const int count = std::min(bulletAmount, static_cast<int>(bulletsInside.size()));
    for (int i = 0; i < count; ++i) {
        const float angle = singleBulletAngle * static_cast<float>(i);
        const float radians = angle * kDegreesToRadians;
        // Sine gives x and cosine y, which puts angle 0 at the top. With radius 1 and a step of
        // 60, index 1 lands at about (0.87, 0.5) and index 3 at (0, -1).
        const float sinValue = static_cast<float>(std::sin(static_cast<double>(radians)));
        const float cosValue = static_cast<float>(std::cos(static_cast<double>(radians)));
        const float x = radius * sinValue;
        const float y = radius * cosValue;
        char xs[40], cs[40], as[40];
        FloatText(x, xs, sizeof xs);
        FloatText(cosValue, cs, sizeof cs);
        FloatText(angle, as, sizeof as);
        Log::Debug("%sxPosition%d_CosValue%s_CurrentAngle%s", xs, i, cs, as);
        if (Object* bullet = bulletsInside[static_cast<std::size_t>(i)])
            bullet->transform().SetLocalPosition(Vec3(x, y, 0.0f));
    }
}

Object* BulletCase::GetBullet(int bulletNumber) const {
    if (bulletNumber < 0 || bulletNumber >= static_cast<int>(bulletsInside.size())) {
        Log::Printf("case '%s' has no bullet at ring index %d (it holds %zu)", object().name().c_str(),
                    bulletNumber, bulletsInside.size());
        return nullptr;
    }
    return bulletsInside[static_cast<std::size_t>(bulletNumber)];
}

void BulletCase::CloseBullseye() {
    if (bullseyeInside) Tweens::Scale(bullseyeInside->transform(), Vec3(0.0f), 0.2f);
}

void BulletCase::MiniGameHit(float hitPower) {
    if (!miniGameCase) return;
    // The counter moves before it is used, so from 0 the hits power indexes 1, 2, 3, 4, 5, then 0.
    // It has also moved when the hit is lost below.
    bulletNum = bulletNum + 1 >= kHitRing ? 0 : bulletNum + 1;
    if (bulletsInside.empty() || !bulletsInside.back()) {
        Log::Printf("case '%s' has no bullets; the hit is lost", object().name().c_str());
        return;
    }
    Object& source = *bulletsInside.back();
    BulletScript* sourceScript = source.GetComponent<BulletScript>();
    // Read before hitPower is added, so the display copy shows the old power even when the last
    // bullet is the one being powered.
    const float sourcePower = sourceScript ? sourceScript->bulletPower : 0.0f;

    // A display copy flies back toward the player.
    const LevelContext& level = LevelContext::Of(*this);
    Object* shown =
        level.Spawn(PoolTags::showBullet, source.transform().Position(), source.transform().Rotation());
    if (shown) {
        // Without the bullet tag, the copy is ignored by triggers that test for it, such as the
        // bullet deactivator.
        shown->SetTag(Tags::Untagged);
        shown->SetName("ShowBulleter");
        Rigidbody* body = shown->GetComponent<Rigidbody>();
        if (body) body->SetUseGravity(true);
        // Detached first, so that the local scale set next is also its world scale.
        shown->transform().SetParent(nullptr, true);
        shown->transform().SetLocalScale(Vec3(0.3f));
        RecycledVector<BulletScript*> scripts;
        shown->GetComponentsInChildren<BulletScript>(scripts);
        for (BulletScript* s : scripts) {
            s->showBullet = true;
            // Update returns at once for a travelling bullet, so neither the fixed display
            // rotation nor the range check disturbs the tumbling copy.
            s->travelling = true;
        }
        if (BulletScript* own = shown->GetComponent<BulletScript>()) {
            own->travelling = true;
            own->bulletPower = sourcePower;
            own->SetBullet();
        }
        if (body) {
            body->AddForce(Vec3(0.0f, 2.0f * throwBackForce, -2.0f * throwBackForce));
            body->AddTorque(throwBackForce * Vec3(1.0f));
        }
        if (Collider* first = shown->GetComponent<Collider>()) shown->RemoveComponent(*first);
        BoxCollider& box = shown->AddComponent<BoxCollider>();
        // The new box is solid rather than a trigger, so the copy can bump into things.
        box.isTrigger = false;
        GameLayers::MakeDebris(box);
    }

    // Pop the source bullet.
    const Vec3 fullSize = bulletReference ? bulletReference->LocalScale() : Vec3(1.0f);
    source.transform().SetLocalScale(Vec3(0.0f));
    CompleteAndKill(source.transform());
    Tweens::Scale(source.transform(), fullSize, 0.1f);

    // Turn the ring one step.
    CompleteAndKill(transform());
    // The step comes from the gun, not from singleBulletAngle. Completing the previous turn first
    // keeps quick hits from losing part of a step.
    if (const ShootingScript* gun = level.gun.get()) {
        Tweens::LocalRotate(transform(), Vec3(0.0f, 0.0f, gun->firing.angleAddAmount), 0.1f,
                            RotateMode::LocalAxisAdd);
    } else {
        Log::Info("mini game hit: no gun, the ring does not turn");
    }

    // In a ring shorter than six, an index past its end yields null and that hit adds no power.
    if (Object* powered = GetBullet(bulletNum)) {
        if (BulletScript* s = powered->GetComponent<BulletScript>()) {
            s->bulletPower += hitPower;
            s->SetBullet();
        }
    }
}

RS_REGISTER_COMPONENT(BulletCase) {
    type.Rule([](const BulletCase& c, SetupReport& r) {
        // A negative amount is raised to 0 first, since the cast would otherwise turn it into a
        // huge count.
        if (c.miniGameCase)
            r.RequireCount(static_cast<std::size_t>(std::max(c.bulletAmount, 0)), kHitRing, "bulletAmount");
        if (c.bulletAmount > 0) {
            r.Require(static_cast<bool>(c.bulletTemplate), "_bulletTemplate",
                      "a case with bullets needs a bullet template");
            r.Require(c.bulletReference != nullptr, "_bulletTransformReference",
                      "a case with bullets needs a reference transform");
        }
    });
    type.Field("bulletAmount", &BulletCase::bulletAmount, FieldRange{0, 100})
        .Field("radius", &BulletCase::radius)
        .Field("_bulletTemplate", &BulletCase::bulletTemplate)
        .Field("_bulletTransformReference", &BulletCase::bulletReference)
        .Field("power", &BulletCase::power)
        .Field("miniGameCase", &BulletCase::miniGameCase)
        .Field("throwBackForce", &BulletCase::throwBackForce)
        .Field("bullseyeInside", &BulletCase::bullseyeInside);
}

}  // namespace rs
