/*
 * Keeps the gun's rate, range and power and applies the changes to them. Build works out rate,
 * range and their steps from the tuning and the stored purchase counts; doors change only the live
 * values, while shop purchases also write to the stored progress. Changes to the rate after Build
 * go through RateIntervalChanged, so that the interval fits the rate.
 */
#include "game/weapon/GunStats.h"

#include <algorithm>

#include "game/level/Progress.h"
#include "game/level/TuningKeys.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Math.h"
#include "platform/render/ParticleSystem.h"

namespace rs {

void GunStats::Build() {
    // A start rate of 2 with three purchases of 0.5 gives 3.5.
    fireRate = Tuning::Float(TuningKeys::StartFireRate) +
               Tuning::FloatWhileWaking(TuningKeys::RateUpgradeIncAmount) *
                   static_cast<float>(kProgress.rateUpgrades.Get());
    currentRange =
        Tuning::Float(TuningKeys::StartFireRange) +
        Tuning::Float(TuningKeys::RangeUpgradeIncAmount) * static_cast<float>(kProgress.rangeUpgrades.Get());
    rateIncreaseAmount = Tuning::Float(TuningKeys::RateIncAmount);
    // The range step comes from the same key as the rate step.
    rangeIncreaseAmount = Tuning::Float(TuningKeys::RateIncAmount);
    // Has to come before the division below, where a stored power of zero would be the divisor.
    kProgress.bulletPower.ReplaceZero(1.0f);
    // Stronger bullets make rate doors count for less: power 4 with a decrease amount of 0.5
    // halves the step. The range step is not touched.
    if (Tuning::Int(TuningKeys::EffectAmountByPower) != 0)
        rateIncreaseAmount *=
            1.0f / (kProgress.bulletPower.Get() * Tuning::Float(TuningKeys::RateIncDecreaseAmount));
    counter = shootInterval = 1.0f / fireRate;
}

// A faster rate cuts a running count short: from rate 1 to 2, a counter at 0.8 drops to 0.5. A
// slower rate leaves it alone.
void GunStats::RateIntervalChanged() {
    shootInterval = 1.0f / fireRate;
    if (counter > shootInterval) counter = shootInterval;
}

void GunStats::FireRateUpgrade(float amount) {
    // The floor keeps the rate above zero, since waits are divided by it: 1 + 0.2 * -5 gives 0 and
    // becomes 0.5.
    fireRate = std::max(0.5f, fireRate + rateIncreaseAmount * amount);
    RateIntervalChanged();
}

void GunStats::FireRangeUpgrade(float amount) {
    currentRange = std::max(2.0f, currentRange + rangeIncreaseAmount * amount);
}

void GunStats::FirePowerUpgrade(float amount) {
    power = std::max(0.5f, power + powerIncreaseAmount * amount);
}

void GunStats::BulletPowerUpgradeFromUI() {
    PlayUpgradeParticle();
    kProgress.bulletPower.Set(kProgress.bulletPower.Get() +
                              Tuning::Float(TuningKeys::PowerUpgradeAmountFromUI));
    gun_.cylinders.SetAllBulletPowers(kProgress.bulletPower.Get());
}

void GunStats::FireRateUpgradeFromUI() {
    PlayUpgradeParticle();
    fireRate += Tuning::Float(TuningKeys::RateUpgradeIncAmount);
    // The saturating add stops the count at its limit instead of overflowing.
    kProgress.rateUpgrades.Set(SaturatingAdd(kProgress.rateUpgrades.Get(), 1));
    RateIntervalChanged();
}

void GunStats::FireRangeUpgradeFromUI() {
    PlayUpgradeParticle();
    currentRange += Tuning::Float(TuningKeys::RangeUpgradeIncAmount);
    kProgress.rangeUpgrades.Set(SaturatingAdd(kProgress.rangeUpgrades.Get(), 1));
    if (currentRange < 2.0f) currentRange = 2.0f;
}

void GunStats::FirePowerUpgradeFromUI() {
    PlayUpgradeParticle();
    power += 0.1f;
    kProgress.firePower.Set(power);
}

void GunStats::PlayUpgradeParticle() {
    if (upgradeParticle) ParticleSystem::PlayAll(*upgradeParticle);
}

void GunStats::FireRateChanged() {
    RateIntervalChanged();
}

}  // namespace rs
