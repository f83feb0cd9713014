/*
 * Ties the gun's four parts to the engine's calls and to scene data. Waking joins the gun to the
 * level, prepares stats and firing, and starts loading the cylinders; Start then sets the bullets'
 * power, and GameStarted sets the firing cycle going. Update counts the shot interval down while
 * the gun fires and keeps the labels current. The registration at the end maps flat scene field
 * names onto members of the parts and checks the lists that hold one entry per cylinder.
 */
#include "game/weapon/ShootingScript.h"

#include <algorithm>

#include "game/level/LevelContext.h"
#include "game/weapon/BulletCase.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Text3D.h"
#include "platform/tween/AnimationCurveField.h"

namespace rs {

namespace {
// Round brackets matter here: with braces this would be a list of two values, 6 and 1, instead of
// six ones. It has static storage, so a loading routine that refers to it across waits does not
// outlive it.
const std::vector<float> kSixPowersOfOne(ShootingScript::kMaxCylinders, 1.0f);
}  // namespace

void ShootingScript::Awake() {
    LevelContext::Of(*this).gun.Join(*this);
    stats.Build();
    firing.Ready();
    // With room for six set aside now, filling the gun up to its limit does not move the elements
    // already in the list.
    cylinders.loaded.reserve(kMaxCylinders);
    StartRoutine(cylinders.LoadCylinders(kSixPowersOfOne, false, {}));
}

void ShootingScript::Start() {
    // The load begun in Awake asks for bullets of power 1; this replaces that with the power held
    // in kProgress.
    cylinders.SetAllBulletPowers(kProgress.bulletPower.Get());
}

void ShootingScript::OnDestroy() {
    LevelContext::Of(*this).gun.Leave(*this);
}

void ShootingScript::GameStarted() {
    StartRoutine(firing.RotateToNext());
}

void ShootingScript::Update() {
    if (firing.Firing()) {
        stats.counter -= Time::DeltaTime();
        // The counter restarts from the full interval and the overshoot is dropped: with an
        // interval of 0.5, a counter of 0.01 and a frame of 0.03 s it reaches -0.02 and goes back
        // to 0.5, not 0.48.
        if (stats.counter < 0.0f) stats.counter = stats.shootInterval;
    }
    if (Input::DevKeyDown(Key::G)) StartRoutine(cylinders.LoadCylinders(kSixPowersOfOne, false, {}));
    tip.RefreshLabels();
}

RS_LEVEL_ROLE(ShootingScript, "the gun", ToPlay);

RS_REGISTER_COMPONENT(ShootingScript) {
    // The names given to the report are the scene's field names, not the members' names, so that a
    // message points at what the scene file says.
    type.Rule([](const ShootingScript& g, SetupReport& r) {
        constexpr std::size_t six = ShootingScript::kMaxCylinders;
        r.RequireCount(g.cylinders.slots.size(), six, "basePositions");
        r.RequireCount(g.tip.shootPositions.size(), six, "shootPositions");
        r.RequireCount(g.tip.tipScaleXByCount.size(), six, "trivaneTipXScaleByCount");
        r.RequireCount(g.tip.tipPositionXByCount.size(), six, "trivaneTipXPositionByCount");
        r.RequireCount(g.tip.shownCylinders.size(), six, "trivaneCylinders");
        const BulletCase* cylinder = g.cylinders.cylinderTemplate
                                         ? g.cylinders.cylinderTemplate.root->GetComponent<BulletCase>()
                                         : nullptr;
        // Without a template, cylinder is null and bulletAmount is not read. A negative amount is
        // raised to 0 before the cast, since -1 as an unsigned size would be reported as a huge
        // count.
        if (r.Require(cylinder != nullptr, "baseTemplate", "the cylinder template needs a BulletCase"))
            r.RequireCount(static_cast<std::size_t>(std::max(cylinder->bulletAmount, 0)), six,
                           "baseTemplate.bulletAmount");
    });
    // The quoted names are the keys scene files use, so a member can be renamed freely but its
    // string cannot; "basesInside", for one, fills GunCylinders::loaded.
    type.Field("shootPosition", &ShootingScript::firing, &GunFiring::shootPosition)
        .Field("shootForce", &ShootingScript::firing, &GunFiring::shootForce)
        .Field("currentRange", &ShootingScript::stats, &GunStats::currentRange)
        .Field("fireRate", &ShootingScript::stats, &GunStats::fireRate)
        .Field("power", &ShootingScript::stats, &GunStats::power)
        .Field("canShoot", &ShootingScript::firing, &GunFiring::canShoot)
        .Field("bulletScale", &ShootingScript::firing, &GunFiring::bulletScale)
        .Field("rateIncreaseAmount", &ShootingScript::stats, &GunStats::rateIncreaseAmount)
        .Field("rangeIncreaseAmount", &ShootingScript::stats, &GunStats::rangeIncreaseAmount)
        .Field("powerIncreaseAmount", &ShootingScript::stats, &GunStats::powerIncreaseAmount)
        .Field("basesInside", &ShootingScript::cylinders, &GunCylinders::loaded)
        .Field("rotateAnimCurve", &ShootingScript::firing, &GunFiring::rotateAnimCurve)
        .Field("bulletDescendPosition", &ShootingScript::firing, &GunFiring::bulletDescendPosition)
        .Field("bulletPunchAmount", &ShootingScript::firing, &GunFiring::bulletPunchAmount)
        .Field("muzzleParticles", &ShootingScript::firing, &GunFiring::muzzleParticles)
        .Field("trivaneTipXScaleByCount", &ShootingScript::tip, &GunTip::tipScaleXByCount)
        .Field("trivaneTipXPositionByCount", &ShootingScript::tip, &GunTip::tipPositionXByCount)
        .Field("trivaneCylinders", &ShootingScript::tip, &GunTip::shownCylinders)
        .Field("tipObject", &ShootingScript::tip, &GunTip::tipObject)
        .Field("cylinderLabels", &ShootingScript::tip, &GunTip::cylinderLabels)
        .Field("basePositions", &ShootingScript::cylinders, &GunCylinders::slots)
        .Field("shootPositions", &ShootingScript::tip, &GunTip::shootPositions)
        .Field("caseThrowPosition", &ShootingScript::firing, &GunFiring::caseThrowPosition)
        .Field("baseTemplate", &ShootingScript::cylinders, &GunCylinders::cylinderTemplate)
        .Field("caseThrowForce", &ShootingScript::firing, &GunFiring::caseThrowForce)
        .Field("stopShooting", &ShootingScript::firing, &GunFiring::stopShooting)
        .Field("SpreadShotUnlocked", &ShootingScript::stats, &GunStats::spreadShotUnlocked)
        .Field("upgradeParticle", &ShootingScript::stats, &GunStats::upgradeParticle);
}

}  // namespace rs
