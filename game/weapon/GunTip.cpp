#include "game/weapon/GunTip.h"

#include "game/weapon/ShootingScript.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace rs {

void GunTip::FitToCylinders() {
    const std::size_t n = gun_.cylinders.loaded.size();
    Log::Debug("BaseCounter%zu", n);
    if (n == 0) return;
    if (n <= shootPositions.size() && shootPositions[n - 1]) {
        gun_.firing.shootPosition = shootPositions[n - 1];
        if (!gun_.firing.muzzleParticles.empty() && gun_.firing.muzzleParticles[0])
            gun_.firing.muzzleParticles[0]->transform().SetLocalPosition(
                gun_.firing.shootPosition->LocalPosition());
    } else {
        Log::Printf("no muzzle for %zu cylinders; the shoot position stays", n);
    }
    const float settle = Time::DeltaTime() + 0.2f;
    for (std::size_t idx = 0; idx < shownCylinders.size(); ++idx) {
        Object* cylinder = shownCylinders[idx];
        if (!cylinder) continue;
        cylinder->SetActive(true);
        Transform& t = cylinder->transform();
        if (idx < n) {
            t.SetLocalScale(Vec3(0.0f));
            Tweens::Scale(t, Vec3(120.0f), 0.2f);
            Tweens::Scale(t, Vec3(100.0f), 0.1f).SetDelay(settle);
        } else {
            Tweens::Scale(t, Vec3(0.0f), 0.2f);
        }
    }
    Log::Debug("_BaseCount%zu", n);
    if (!tipObject || n > tipScaleXByCount.size() || n > tipPositionXByCount.size()) {
        Log::Printf("no gun tip values for %zu cylinders; the tip stays", n);
        return;
    }
    const float xs = tipScaleXByCount[n - 1];
    const float xp = tipPositionXByCount[n - 1];
    Transform& tip = tipObject->transform();
    Tweens::ScaleX(tip, xs * 1.1f, 0.2f);
    Tweens::ScaleX(tip, xs, 0.1f).SetDelay(settle);
    Tweens::LocalMoveX(tip, xp * 1.1f, 0.2f);
    Tweens::LocalMoveX(tip, xp, 0.1f).SetDelay(settle);
}

}  // namespace rs
