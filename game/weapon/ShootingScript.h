#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/RecycledBlocks.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"
#include "platform/tween/AnimationCurve.h"

namespace rs {

class BulletCase;
class ParticleSystem;

// The gun the runner carries: its stats (fire rate, range, power, spread shot), built from remote
// tuning and stored purchases, the shot itself, and its one to six cylinders with the routines
// that fire, load and merge them.
class ShootingScript : public Behaviour {
  public:
    static constexpr int kMaxCylinders = 6;

    Transform* shootPosition = nullptr;
    float shootForce = 0;
    float counter = 0;
    float shootInterval = 0;
    float currentRange = 0;
    float fireRate = 0;
    float power = 0;
    bool canShoot = false;
    float bulletScale = 0.2f;
    float rateIncreaseAmount = 0;
    float rangeIncreaseAmount = 0;
    float powerIncreaseAmount = 0;
    std::vector<float> anglesToRotate;
    std::vector<BulletCase*> basesInside;
    int currentAngleNumber = 0;
    float angleAddAmount = 0;
    float currentAngle = 0;
    AnimationCurve rotateAnimCurve;
    Transform* bulletDescendPosition = nullptr;
    float bulletPunchAmount = 0;
    std::vector<ParticleSystem*> muzzleParticles;
    std::vector<float> currentPowers;
    std::vector<float> trivaneTipXScaleByCount;
    std::vector<float> trivaneTipXPositionByCount;
    std::vector<Object*> trivaneCylinders;
    Object* tipObject = nullptr;
    std::vector<int> fullData;
    std::vector<Transform*> basePositions;
    std::vector<Transform*> shootPositions;
    Transform* caseThrowPosition = nullptr;
    ObjectTemplate baseTemplate;
    Vec3 caseThrowForce{0, 0, 0};
    bool stopShooting = false;
    bool SpreadShotUnlocked = false;
    Object* upgradeParticle = nullptr;

    // Bullets launched in this level (for the headless summary and balancing).
    int shotsFired = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // One shot (two bullets with the spread shot) of the given power, and a spent case.
    void Shoot(float shootPower);

    // Upgrade doors; the amount may be negative.
    void FireRateUpgrade(float amount);
    void FireRangeUpgrade(float amount);
    void FirePowerUpgrade(float amount);

    // Shop purchases.
    void BulletPowerUpgradeFromUI();
    void FireRateUpgradeFromUI();
    void FireRangeUpgradeFromUI();
    void FirePowerUpgradeFromUI();
    void PlayUpgradeParticle();
    void FireRateChanged();
    void GameStarted();

    // The firing routine: cycle after cycle, turn the cylinders one step and fire each cylinder's
    // bullet at the firing position. Run it on the gun.
    Routine RotateToNext();
    // Loads one new cylinder of the given powers, or takes the mini game's cases in (merging
    // everything into one cylinder when they would make more than six). Run by the caller.
    Routine GetBase(std::vector<float> basePowers, bool fromMiniGame, RecycledVector<BulletCase*> basesToGet);
    // Takes a decision gate's bullets: each replaces the weakest weaker bullet of the gun.
    Routine GetBullets(RecycledVector<Object*> bulletsToGet);
    // The weakest bullet of the gun whose power is below changePower, earliest on ties.
    Object* SmallestEarliestBullet(float changePower) const;
    // Fits the gun's visible cylinders, tip and muzzle to the number of loaded cylinders.
    void SetTrivane();

  private:
    void RateIntervalChanged();
    // Every bullet of every loaded cylinder takes this power (and shows it).
    void SetAllBulletPowers(float power);
    void ThrowCase();
    Object* SpawnBullet();
    void LaunchBullet(Object& bullet, float shootPower);
    bool Firing() const;
    int RingIndexFor(int slot, int step) const;
};

}  // namespace rs
