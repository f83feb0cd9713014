#pragma once
namespace rs {

class Object;
class ShootingScript;

// The gun's stats: its fire rate (it divides every wait of the firing cycle), its range, its power
// stat and the steps by which upgrade doors change them, and the spread shot. Built from the tuning
// and the stored purchases as the gun wakes; changed by doors (an amount, which may be negative) and
// by the shop's purchases, which are stored.
class GunStats {
  public:
    explicit GunStats(ShootingScript& gun) : gun_(gun) {}

    float fireRate = 0;
    float currentRange = 0;
    float power = 0;
    float rateIncreaseAmount = 0;   // per unit of a door's amount
    float rangeIncreaseAmount = 0;  // per unit of a door's amount
    float powerIncreaseAmount = 0;  // per unit of a door's amount
    bool spreadShotUnlocked = false;
    float shootInterval = 0;  // 1 / fireRate
    float counter = 0;        // counts the interval down while the gun fires
    Object* upgradeParticle = nullptr;

    // The stats as the gun wakes: the tuning's start values with the stored purchases.
    void Build();

    // Upgrade doors; the amount may be negative.
    void FireRateUpgrade(float amount);
    void FireRangeUpgrade(float amount);
    void FirePowerUpgrade(float amount);

    // Shop purchases, stored.
    void BulletPowerUpgradeFromUI();
    void FireRateUpgradeFromUI();
    void FireRangeUpgradeFromUI();
    void FirePowerUpgradeFromUI();
    void PlayUpgradeParticle();
    void FireRateChanged();

  private:
    void RateIntervalChanged();
    ShootingScript& gun_;
};

}  // namespace rs
