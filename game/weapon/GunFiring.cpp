/*
 * Runs the gun's endless firing routine and makes its shots. Each pass turns the shown cylinders,
 * picks one bullet per loaded cylinder at the current step, notes the powers in currentPowers and
 * then fires them one after another. Since the powers are noted first, the waits between shots
 * need no second look at the bullets. The tip's labels use the same step counter and RingIndexFor,
 * so both must keep to one numbering. Ready comes before the routine, as it sets the angle of a
 * step and allows shots.
 */
#include "game/weapon/GunFiring.h"

#include "game/level/LevelContext.h"
#include "game/level/Tags.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Text3D.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace rs {

namespace {
void CompleteAndKill(Transform& t) {
    Tweens::Complete(&t);
    Tweens::Kill(&t);
}
}  // namespace

void GunFiring::Ready() {
    canShoot = true;
    stopShooting = true;
    // Leaves 60, 120, 180, 240, 300, 360: the leading 0 is removed and the full circle goes on the
    // end. This needs the list to be empty beforehand.
    for (float a : {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f}) anglesToRotate.push_back(a);
    anglesToRotate.erase(anglesToRotate.begin());
    anglesToRotate.push_back(360.0f);
    angleAddAmount = 60.0f;
    currentPowers.reserve(ShootingScript::kMaxCylinders);
}

// Asked for each shot and not by the cycle, so the cylinders go on turning while shots are held
// back.
bool GunFiring::Firing() const {
    return canShoot && LevelContext::Of(gun_).Running();
}

// A null result means the shot is dropped. A bullet that is returned has a BulletScript, and
// shootPosition is set, so the callers use both without checking again.
Object* GunFiring::SpawnBullet() {
    const LevelContext& level = LevelContext::Of(gun_);
    if (!level.pool) {
        Log::Info("shot abandoned: no object pooler");
        return nullptr;
    }
    if (!shootPosition) {
        Log::Info("shot abandoned: the gun has no shoot position");
        return nullptr;
    }
    Object* bullet = level.Spawn(PoolTags::Bullet, shootPosition->Position(), IdentityQuat());
    if (bullet && !bullet->GetComponent<BulletScript>()) {
        Log::Info("shot abandoned: the pooled Bullet has no bullet behaviour");
        return nullptr;
    }
    return bullet;
}

void GunFiring::ThrowCase() {
    if (!caseThrowPosition) {
        Log::Info("no spent case: the gun has no case throw position");
        return;
    }
    Object* thrown =
        LevelContext::Of(gun_).Spawn(PoolTags::ThrowCase, caseThrowPosition->Position(), IdentityQuat());
    if (!thrown) return;
    thrown->transform().SetEulerAngles(caseThrowPosition->EulerAngles());
    Rigidbody* body = thrown->GetComponent<Rigidbody>();
    if (!body) {
        Log::Info("spent case not thrown: the pooled ThrowCase has no rigid body");
        return;
    }
    // A pooled case can come back with motion from an earlier throw, so it is stopped before the
    // new force is added. Kinematic must be off again by then, because a kinematic body does not
    // respond to forces.
    body->SetVelocity(Vec3(0.0f));
    body->SetKinematic(true);
    body->SetKinematic(false);
    body->AddForce(caseThrowForce);
    // The spin takes the sideways part of the force, so it grows with it and changes direction
    // with its sign.
    body->AddTorque(Vec3(0.0f, 0.0f, caseThrowForce.x));
}

// Expects a bullet from SpawnBullet, since neither the script nor the muzzle is checked here.
void GunFiring::LaunchBullet(Object& bullet, float shootPower, bool showsPower) {
    BulletScript& script = *bullet.GetComponent<BulletScript>();
    script.ActivateBullet(shootPower);
    // Set on each launch, both ways: a pooled bullet may have had its number hidden as the second
    // of a pair.
    if (Text3D* number = bullet.GetComponentInChildren<Text3D>()) number->enabled = showsPower;
    // The range counts from where the gun stands now: a range of 20 with the gun at z 50 gives 70.
    script.zMax = gun_.stats.currentRange + gun_.transform().Position().z;
    bullet.transform().SetPosition(shootPosition->Position());
    ++shotsFired;
}

void GunFiring::Shoot(float shootPower) {
    if (!Firing()) return;
    LevelContext::Of(gun_).sounds.Play(GameSound::Shot);
    if (!gun_.stats.spreadShotUnlocked) {
        Services::Haptic().Light();
        Object* bullet = SpawnBullet();
        if (!bullet) return;
        ThrowCase();
        bullet->transform().SetEulerAngles(Vec3(0.0f));
        bullet->GetComponent<BulletScript>()->showBullet = false;
        for (ParticleSystem* p : muzzleParticles)
            if (p) p->Play();
        LaunchBullet(*bullet, shootPower);
        if (Rigidbody* body = bullet->GetComponent<Rigidbody>()) body->AddForce(Vec3(0.0f, 0.0f, shootForce));
        return;
    }
    // The second pass adds a bullet but no second case. If no second bullet can be had, the first
    // one is already on its way.
    for (int i = 0; i < 2; ++i) {
        Services::Haptic().Light();
        Object* bullet = SpawnBullet();
        if (!bullet) return;
        bullet->GetComponent<BulletScript>()->showBullet = false;
        if (i == 0) ThrowCase();
        for (ParticleSystem* p : muzzleParticles)
            if (p) p->Play();
        // The pair leaves side by side with one power: one number for both, not two on top of each
        // other at the muzzle.
        LaunchBullet(*bullet, shootPower, i == 0);
        // The first bullet goes left, the second right. The sideways push is a twentieth of the
        // forward one, which is close to the 3 degrees the bullet is turned: a force of 1000 gives
        // 50 to the side.
        const float side = i == 0 ? -1.0f : 1.0f;
        bullet->transform().SetEulerAngles(Vec3(0.0f, 3.0f * side, 0.0f));
        if (Rigidbody* body = bullet->GetComponent<Rigidbody>())
            body->AddForce(Vec3(0.05f * side * shootForce, 0.0f, shootForce));
    }
}

// Odd cylinders turn the other way, so their ring is counted backwards: at step 1 slot 0 fires
// index 1 and slot 1 fires index 5. Step 0 is a case of its own because 6 - 0 would lie outside
// the ring.
int GunFiring::RingIndexFor(int slot, int step) const {
    if (slot % 2 == 0) return step;
    return step == 0 ? 0 : ShootingScript::kMaxCylinders - step;
}

Routine GunFiring::RotateToNext() {
    // One pass of the loop is one firing cycle; the cycle that follows is the next pass, on the
    // same runner, so that turning cycle after cycle starts no new routine.
    for (;;) {
        if (stopShooting) co_await NextFrame();

        // Counts up before the turn, so from a start at 0 the first shots come from step 1; after
        // step 5 it wraps to 0.
        currentAngleNumber += 1;
        currentAngle += angleAddAmount;
        if (currentAngleNumber >= ShootingScript::kMaxCylinders) currentAngleNumber = 0;
        const int n = currentAngleNumber;

        // The waits of a pass all shrink with the rate, which must not be zero. At rate 2 with
        // three cylinders a pass takes 0.4 s to turn, three times 0.075 s to shoot and 0.1 s to
        // finish: 0.725 s.
        const float turnTime = 0.8f / gun_.stats.fireRate;
        for (std::size_t idx = 0; idx < gun_.tip.shownCylinders.size(); ++idx) {
            Object* cylinder = gun_.tip.shownCylinders[idx];
            if (!cylinder) continue;
            // Neighbouring cylinders turn against each other. The angle is added to the present
            // turn, so the steps build up pass by pass.
            const float turn = idx % 2 == 0 ? -angleAddAmount : angleAddAmount;
            Tweens::LocalRotate(cylinder->transform(), Vec3(turn, 0.0f, 0.0f), turnTime,
                                RotateMode::LocalAxisAdd)
                .SetEase(rotateAnimCurve);
        }
        // The bullets are picked only after the turn, from the cylinders loaded at that moment.
        co_await Wait(turnTime);

        currentPowers.clear();
        for (std::size_t idx = 0; idx < gun_.cylinders.loaded.size(); ++idx) {
            const int ring = RingIndexFor(static_cast<int>(idx), n);
            if (idx % 2 == 0) {
                Log::Debug("PlusNumber%d", ring);
            } else {
                Log::Debug("MinusNumber%d", ring);
            }
            Object* bullet =
                gun_.cylinders.loaded[idx] ? gun_.cylinders.loaded[idx]->GetBullet(ring) : nullptr;
            BulletScript* script = bullet ? bullet->GetComponent<BulletScript>() : nullptr;
            if (!script) {
                Log::Printf("cylinder %zu cannot fire ring index %d this cycle", idx, ring);
                continue;
            }
            Tweens::PunchScale(bullet->transform(), bulletPunchAmount * Vec3(1.0f), 0.2f, 10, 1.0f);
            if (Text3D* text = bullet->GetComponentInChildren<Text3D>()) {
                text->color = Colors::Red;
                TextColor(*text, Colors::White, 0.1f).SetDelay(0.1f);
            }
            gun_.tip.FlashLabel(idx);
            currentPowers.push_back(script->bulletPower);
        }

        for (std::size_t i = 0; i < currentPowers.size(); ++i) {
            // A merge may have emptied the gun since the pick: slots without a cylinder are skipped.
            if (i >= gun_.cylinders.loaded.size() || !gun_.cylinders.loaded[i]) continue;
            Transform& cylinder = gun_.cylinders.loaded[i]->transform();
            // Ends what is left of the last recoil. The new kick then returns to the slot's own x
            // and not to the current one, so the cylinder cannot creep away over many shots.
            CompleteAndKill(cylinder);
            if (i < gun_.cylinders.slots.size() && gun_.cylinders.slots[i]) {
                const float restX = gun_.cylinders.slots[i]->LocalPosition().x;
                Tweens::LocalMoveX(cylinder, restX + 0.004f, 0.1f);
                Tweens::LocalMoveX(cylinder, restX, 0.1f).SetDelay(0.1f);
            }
            // Does nothing while shots are held back, but the wait below still runs, so the rhythm
            // stays the same.
            Shoot(currentPowers[i]);
            Services::Haptic().Light();
            co_await Wait(0.15f / gun_.stats.fireRate);
        }

        if (Animator* animator = gun_.object().GetComponent<Animator>()) {
            animator->Play("ShootAnimation");
            animator->SetFloat("FireRate", gun_.stats.fireRate);
        }
        // Reached on each pass, even with no cylinder loaded.
        co_await Wait(0.2f / gun_.stats.fireRate);
    }
}

}  // namespace rs
