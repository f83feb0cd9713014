/*
 * Fits the front of the gun to the number of loaded cylinders: the muzzle, the shown cylinders,
 * the labels and the size and place of the tip. The tables hold the values for n cylinders at
 * index n - 1. GunCylinders calls FitToCylinders after each cylinder that joins, and the firing
 * cycle flashes a label as it picks that cylinder's bullet.
 */
#include "game/weapon/GunTip.h"

#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Text3D.h"
#include "platform/tween/Tweens.h"

namespace rs {

void GunTip::FitToCylinders() {
    const std::size_t n = gun_.cylinders.loaded.size();
    Log::Debug("BaseCounter%zu", n);
    // With no cylinder, n - 1 would wrap around to a huge index.
    if (n == 0) return;
    if (n <= shootPositions.size() && shootPositions[n - 1]) {
        gun_.firing.shootPosition = shootPositions[n - 1];
        if (!gun_.firing.muzzleParticles.empty() && gun_.firing.muzzleParticles[0])
            gun_.firing.muzzleParticles[0]->transform().SetLocalPosition(
                gun_.firing.shootPosition->LocalPosition());
    } else {
        Log::Printf("no muzzle for %zu cylinders; the shoot position stays", n);
    }
    // One frame more than the 0.2 s tweens, so the settling tweens begin after those have ended
    // and the two do not pull at the same value.
    const float settle = Time::DeltaTime() + 0.2f;
    for (std::size_t idx = 0; idx < shownCylinders.size(); ++idx) {
        Object* cylinder = shownCylinders[idx];
        if (!cylinder) continue;
        cylinder->SetActive(true);
        Transform& t = cylinder->transform();
        // One bit per shown cylinder remembers whether it is on show: index 2 uses bit value 4.
        // Going from three cylinders to one shrinks indexes 1 and 2 and clears their bits, so the
        // next call sets them straight to zero.
        const unsigned bit = 1u << idx;
        if (idx < n) {
            t.SetLocalScale(Vec3(0.0f));
            Tweens::Scale(t, Vec3(120.0f), 0.2f);
            Tweens::Scale(t, Vec3(100.0f), 0.1f).SetDelay(settle);
            onShow_ |= bit;
        } else if (onShow_ & bit) {
            Tweens::Scale(t, Vec3(0.0f), 0.2f);  // a cylinder merged away shrinks
            onShow_ &= ~bit;
        } else {
            // Never shown (the template's spare cylinders as the gun wakes): away at once, not
            // shrinking in a row across the screen for the first frames.
            Tweens::Kill(&t);
            t.SetLocalScale(Vec3(0.0f));
        }
    }
    // The bullets' own numbers are switched off; the cylinder labels show the power instead.
    for (BulletCase* cylinder : gun_.cylinders.loaded)
        if (cylinder)
            for (Object* bullet : cylinder->bulletsInside)
                if (Text3D* number = bullet ? bullet->GetComponentInChildren<Text3D>() : nullptr)
                    number->enabled = false;
    RefreshLabels();
    Log::Debug("_BaseCount%zu", n);
    if (!tipObject || n > tipScaleXByCount.size() || n > tipPositionXByCount.size()) {
        Log::Printf("no gun tip values for %zu cylinders; the tip stays", n);
        return;
    }
    const float xs = tipScaleXByCount[n - 1];
    const float xp = tipPositionXByCount[n - 1];
    Transform& tip = tipObject->transform();
    // The tip overshoots by a tenth and settles back: for a scale of 2 it goes to 2.2 and then to
    // 2.
    Tweens::ScaleX(tip, xs * 1.1f, 0.2f);
    Tweens::ScaleX(tip, xs, 0.1f).SetDelay(settle);
    Tweens::LocalMoveX(tip, xp * 1.1f, 0.2f);
    Tweens::LocalMoveX(tip, xp, 0.1f).SetDelay(settle);
}

void GunTip::RefreshLabels() {
    const std::size_t n = gun_.cylinders.loaded.size();
    for (std::size_t idx = 0; idx < cylinderLabels.size() && idx < labelShown_.size(); ++idx) {
        Text3D* label = cylinderLabels[idx];
        if (!label) continue;
        // Labels beyond the loaded cylinders get no bullet and are switched off below.
        const BulletCase* cylinder = idx < n ? gun_.cylinders.loaded[idx] : nullptr;
        const Object* bullet = cylinder ? cylinder->GetBullet(gun_.firing.RingIndexFor(
                                              static_cast<int>(idx), gun_.firing.currentAngleNumber))
                                        : nullptr;
        const BulletScript* script = bullet ? bullet->GetComponent<BulletScript>() : nullptr;
        label->enabled = script != nullptr;
        if (!script) {
            labelShown_[idx] = false;
            continue;
        }
        // The text is rebuilt only when the power differs from the one last written. The shown
        // flag is needed as well, because a stored power means nothing until its label has been
        // written.
        if (labelShown_[idx] && labelPowers_[idx] == script->bulletPower) continue;
        labelShown_[idx] = true;
        labelPowers_[idx] = script->bulletPower;
        FormatPower(script->bulletPower, text_);
        label->SetText(text_);
    }
}

void GunTip::FlashLabel(std::size_t slot) {
    // A cylinder without a label is simply passed over, so the firing cycle need not check.
    if (slot >= cylinderLabels.size() || !cylinderLabels[slot]) return;
    Text3D& label = *cylinderLabels[slot];
    label.color = Colors::Red;
    TextColor(label, Colors::White, 0.1f).SetDelay(0.1f);
}

}  // namespace rs
