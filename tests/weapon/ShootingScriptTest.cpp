/*
 * Checks the gun from waking to firing: how its stats are built from stored purchases and remote
 * tuning, how upgrades change them, and what one shot takes from the pools. Some tests use the gun
 * of a whole level through Level(); others assemble a manager, a pooler and a lone gun, so that
 * each part can be left out or changed. Stored preferences and tuning are read as the gun comes
 * up, so tests that need other values set them first. Firing also depends on the level's phase and
 * on the gun's own canShoot flag.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "support/GunFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class ShootingScriptTest : public test::GunFixture {};

TEST_F(ShootingScriptTest, WakingWithTheServiceSilentGivesTheShippedStats) {
    ShootingScript& gun = Level();
    EXPECT_EQ(test::TheLevel().gun.get(), &gun);
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("StartPower"), 1.0f);
    EXPECT_FLOAT_EQ(gun.stats.fireRate, 1.0f);
    EXPECT_FLOAT_EQ(gun.stats.shootInterval, 1.0f);
    EXPECT_FLOAT_EQ(gun.stats.currentRange, 20.0f);
    EXPECT_FLOAT_EQ(gun.stats.rateIncreaseAmount, 0.02f);
    EXPECT_FLOAT_EQ(gun.stats.rangeIncreaseAmount, 0.02f);
    EXPECT_FLOAT_EQ(gun.firing.angleAddAmount, 60.0f);
    // The angles are running multiples of angleAddAmount, from 1 x 60 to 6 x 60, one full turn in
    // six steps.
    EXPECT_EQ(gun.firing.anglesToRotate, (std::vector<float>{60, 120, 180, 240, 300, 360}));
    EXPECT_TRUE(gun.firing.canShoot);
    EXPECT_TRUE(gun.firing.stopShooting);
    ASSERT_EQ(gun.cylinders.loaded.size(), 1u) << "one cylinder loaded when waking";
    EXPECT_EQ(gun.cylinders.loaded[0]->bulletsInside.size(), 6u);
    // The loaded cylinder hangs beside its slot, under the same parent, and is not a child of the
    // slot.
    EXPECT_EQ(gun.cylinders.loaded[0]->transform().Parent(), gun.cylinders.slots[0]->Parent());
    EXPECT_EQ(gun.firing.shootPosition, gun.tip.shootPositions[0]);
}

TEST_F(ShootingScriptTest, PurchasesApplyAtOnceAndTheNextGunRebuildsFromWhatWasStored) {
    ShootingScript& gun = Level();
    gun.stats.BulletPowerUpgradeFromUI();
    gun.stats.BulletPowerUpgradeFromUI();
    gun.stats.FireRateUpgradeFromUI();
    gun.stats.FireRateUpgradeFromUI();
    gun.stats.FireRangeUpgradeFromUI();
    // Each power purchase stores 0.5 more, so two take 1.0 to 2.0. Rate purchases are stored as a
    // count instead, and the next gun works its rate out from that count.
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("StartPower"), 2.0f);
    EXPECT_EQ(Services::Prefs().GetInt("RateUpgradedAmount"), 2);
    EXPECT_NEAR(gun.stats.fireRate, 1.04f, 1e-6f) << "a purchase adds 0.02 at once";
    EXPECT_NEAR(gun.stats.shootInterval, 1.0f / 1.04f, 1e-6f);
    EXPECT_FLOAT_EQ(gun.stats.currentRange, 20.25f);
    // A purchase must also reach the bullets already sitting in the cylinder, not just those
    // loaded later.
    for (const Object* b : gun.cylinders.loaded[0]->bulletsInside) EXPECT_FLOAT_EQ(PowerOf(b), 2.0f);

    // The next scene's gun: 0.01 per stored rate purchase, and a rate step shared by the power.
    Object& next = Make("NextPlayer");
    // Switched off before the component is added, so the gun cannot wake until its cylinder
    // template is set.
    next.SetActive(false);
    auto& again = next.AddComponent<ShootingScript>();
    again.cylinders.cylinderTemplate = CaseTemplate();
    next.SetActive(true);  // wakes now
    Step();                // its first frame
    // Two stored purchases at 0.01 give 1 + 2 x 0.01 = 1.02, less than the 1.04 the first gun
    // showed.
    EXPECT_NEAR(again.stats.fireRate, 1.02f, 1e-6f);
    // The stored power of 2 halves the usual step: 0.02 / 2 = 0.01.
    EXPECT_NEAR(again.stats.rateIncreaseAmount, 0.01f, 1e-7f);
    EXPECT_FLOAT_EQ(again.stats.currentRange, 20.25f);
    ASSERT_EQ(again.cylinders.loaded.size(), 1u);
    EXPECT_FLOAT_EQ(PowerOf(again.cylinders.loaded[0]->bulletsInside[3]), 2.0f)
        << "the first frame gives the bought power";
}

TEST_F(ShootingScriptTest, RemoteTuningFeedsTheStats) {
    Tuning()
        .Set("StartFireRate", 2.0f)
        .Set("StartFireRange", 30.0f)
        .Set("RateIncAmount", 0.1f)
        .Set("RateIncDecreaseAmount", 4.0f);
    // Tuning and preferences both go in before Level(), because the gun takes its starting stats
    // from them.
    Services::Prefs().SetFloat("StartPower", 0.5f);
    Services::Prefs().SetInt("RangeUpgradedAmount", 4);
    ShootingScript& gun = Level();
    EXPECT_FLOAT_EQ(gun.stats.fireRate, 2.0f);
    // Four stored range purchases at 0.25 each on top of the tuned 30 give 31.
    EXPECT_FLOAT_EQ(gun.stats.currentRange, 31.0f);
    EXPECT_FLOAT_EQ(gun.stats.rateIncreaseAmount, 0.05f) << "0.1 / (0.5 x 4)";
    // The range step is not divided by power as the rate step is, so it stays at 0.1.
    EXPECT_FLOAT_EQ(gun.stats.rangeIncreaseAmount, 0.1f);
}

TEST_F(ShootingScriptTest, DoorUpgradesStayWithinTheirBounds) {
    ShootingScript& gun = Level();
    struct Case {
        const char* what;
        float amount;
        float expected;
    };
    // From rate 1 (step 0.02), range 20 (step 0.02), power 1 (step 0.1).
    for (const Case& c : {Case{"rate", 10, 1.2f}, Case{"rate", -100, 0.5f}, Case{"range", 50, 21.0f},
                          Case{"range", -5000, 2.0f}, Case{"power", 20, 3.0f}, Case{"power", -100, 0.5f}}) {
        // One gun serves all the cases, so each starts again from the same stats. Rate -100 would
        // give 1 - 100 x 0.02 = -1 and is held at 0.5; range 50 gives 20 + 50 x 0.02 = 21, inside
        // its bounds.
        gun.stats.fireRate = 1;
        gun.stats.currentRange = 20;
        gun.stats.power = 1;
        gun.stats.counter = 1;
        const std::string what = c.what;
        if (what == "rate") {
            gun.stats.FireRateUpgrade(c.amount);
            EXPECT_FLOAT_EQ(gun.stats.fireRate, c.expected);
            EXPECT_FLOAT_EQ(gun.stats.shootInterval, 1.0f / c.expected);
            // At rate 1.2 the interval shrinks to about 0.83, so a counter left at 1 would exceed
            // it and has to come down too.
            EXPECT_LE(gun.stats.counter, gun.stats.shootInterval);
        } else if (what == "range") {
            gun.stats.FireRangeUpgrade(c.amount);
            EXPECT_FLOAT_EQ(gun.stats.currentRange, c.expected);
        } else {
            gun.stats.FirePowerUpgrade(c.amount);
            EXPECT_FLOAT_EQ(gun.stats.power, c.expected);
        }
    }
}

TEST_F(ShootingScriptTest, AShotLaunchesAPooledBulletAndThrowsACase) {
    Manager(true);
    auto& pooler = Pooler();
    ShootingScript& gun = Gun(100);
    Step();
    // The order is read before firing, so bullets[0] is the bullet the next shot is expected to
    // take.
    const auto bullets = PoolOrder(pooler, "Bullet");
    const auto cases = PoolOrder(pooler, "ThrowCase");
    gun.firing.Shoot(4);
    ASSERT_EQ(ActiveCount(bullets), 1);
    EXPECT_EQ(ActiveCount(cases), 1);
    const auto& b = *bullets[0]->GetComponent<BulletScript>();
    EXPECT_FLOAT_EQ(b.bulletPower, 4.0f);
    // Range 20 plus the gun's z of 100.
    EXPECT_FLOAT_EQ(b.zMax, 120.0f) << "range plus the gun's z";
    EXPECT_FALSE(b.showBullet);
    EXPECT_EQ(b.transform().Position(), gun.firing.shootPosition->Position());
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Light), 1u);
    // The launch position is checked before any frame runs; the push shows in the velocity once
    // physics has stepped.
    Step(3);
    EXPECT_GT(b.object().GetComponent<Rigidbody>()->Velocity().z, 0.0f) << "pushed forward";
    EXPECT_GT(b.transform().Position().z, gun.firing.shootPosition->Position().z);
}

TEST_F(ShootingScriptTest, TheSpreadShotTakesTwoBulletsAndOneCase) {
    Manager(true);
    auto& pooler = Pooler();
    ShootingScript& gun = Gun();
    Step();
    gun.stats.spreadShotUnlocked = true;
    const auto bullets = PoolOrder(pooler, "Bullet");
    const auto cases = PoolOrder(pooler, "ThrowCase");
    gun.firing.Shoot(3);
    EXPECT_EQ(ActiveCount(bullets), 2);
    EXPECT_EQ(ActiveCount(cases), 1);
    // Haptics count per bullet, while the thrown case counts per shot.
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Light), 2u);
    EXPECT_FLOAT_EQ(PowerOf(bullets[0]), 3.0f);
    EXPECT_FLOAT_EQ(PowerOf(bullets[1]), 3.0f);
    // Side by side at the muzzle, the pair shows its one power once.
    EXPECT_TRUE(bullets[0]->GetComponentInChildren<Text3D>()->enabled);
    EXPECT_FALSE(bullets[1]->GetComponentInChildren<Text3D>()->enabled);
    Step(3);
    EXPECT_LT(bullets[0]->GetComponent<Rigidbody>()->Velocity().x, 0.0f) << "the first goes left";
    EXPECT_GT(bullets[1]->GetComponent<Rigidbody>()->Velocity().x, 0.0f) << "the second right";
    // The same pooled bullet fired on its own shows its number again.
    gun.stats.spreadShotUnlocked = false;
    // The pair used indexes 0 and 1, so as many single shots as the pool holds start at index 2
    // and finish on bullets[1].
    for (std::size_t i = 0; i < bullets.size(); ++i) gun.firing.Shoot(1);  // round the pool to it
    EXPECT_TRUE(bullets[1]->GetComponentInChildren<Text3D>()->enabled);
}

TEST_F(ShootingScriptTest, NoShotWhileTheLevelIsNotRunning) {
    Manager(false);
    auto& pooler = Pooler();
    ShootingScript& gun = Gun();
    Step();
    const auto bullets = PoolOrder(pooler, "Bullet");
    gun.firing.Shoot(1);
    // Each attempt is blocked by one condition alone: first the phase with canShoot still true,
    // then canShoot with the phase running. The counts below cover both.
    LevelContext::Of(scene()).SetPhase(GamePhase::Running);
    gun.firing.canShoot = false;
    gun.firing.Shoot(1);
    EXPECT_EQ(ActiveCount(bullets), 0);
    EXPECT_EQ(ActiveCount(PoolOrder(pooler, "ThrowCase")), 0);
}

TEST_F(ShootingScriptTest, AMissingPoolAbandonsTheShotOnly) {
    Manager(true);
    ShootingScript& gun = Gun();
    Step();
    gun.firing.Shoot(1);  // no pooler at all
    EXPECT_TRUE(LogHas("shot abandoned"));
    // This pooler appears after the gun woke and after a failed shot, so the gun must not hold on
    // to the earlier miss.
    auto& pooler = MakeWith<ObjectPooler>("LatePooler");
    pooler.pools.push_back(Pool{"Bullet", BulletTemplate(), 2});
    Step();
    gun.firing.Shoot(1);  // a pool without "ThrowCase": the bullet flies, the case is skipped
    EXPECT_EQ(ActiveCount(PoolOrder(pooler, "Bullet")), 1);
    EXPECT_TRUE(LogHas("no pool with tag 'ThrowCase'"));
}

TEST_F(ShootingScriptTest, TheDeveloperKeyLoadsUpToSixCylinders) {
    ShootingScript& gun = Level();
    for (int i = 0; i < 7; ++i) {
        PressKey('G');
        // A frame after each press lets the gun see it as a separate key press.
        Step();
    }
    // One cylinder is loaded on waking, so five presses fill the six places and the last two add
    // nothing.
    EXPECT_EQ(gun.cylinders.loaded.size(), 6u);
    // Cleared first, so that finding it true afterwards proves the key press set it even with
    // every place full.
    gun.firing.stopShooting = false;
    PressKey('G');
    Step();
    EXPECT_EQ(gun.cylinders.loaded.size(), 6u);
    EXPECT_TRUE(gun.firing.stopShooting) << "it changes nothing but the flag";
}

}  // namespace
}  // namespace rs
