/*
 * Checks a bullet through its whole life: how it shows its power, flies, ends by range, by a
 * target or by a stop volume, and is handed out again. Most tests skip the gun and work on a copy
 * of the bullet template, setting its fields and velocity by hand so that one rule acts at a time.
 * The manager is set up first, and the scene is woken or stepped before a bullet is made. Time
 * then advances by fixed 1/60 s frames, so speeds and tween lengths turn into exact frame counts.
 */
#include <gtest/gtest.h>

#include "game/weapon/BulletDeactivator.h"
#include "platform/tween/Tweens.h"
#include "support/GunFixture.h"

namespace rs {
namespace {

class BulletScriptTest : public test::GunFixture {
  protected:
    // A live bullet copied from the pool's template, woken and past its first frame.
    BulletScript& LiveBullet(float power) {
        Object* o = scene().Instantiate(BulletTemplate());
        auto& b = *o->GetComponent<BulletScript>();
        // Power goes in before SetBullet(), which draws the text and the tip from it; changing
        // bulletPower later shows nothing until SetBullet() runs again.
        b.bulletPower = power;
        b.SetBullet();
        return b;
    }
    static const std::string& TextOf(const BulletScript& b) {
        return b.object().GetComponentInChildren<Text3D>()->text;
    }
    // The tip is the second material, so the renderer needs at least two.
    static Color TipOf(const BulletScript& b) {
        return b.object().GetComponent<MeshRenderer>()->materials[1].color;
    }
};

TEST(BulletTipIndex, IsTheLastThresholdReachedInListOrder) {
    struct Case {
        std::vector<int> thresholds;
        float power;
        int index;
    };
    // List order decides, not size: for {0, 10, 5} at power 7, 0 is reached, 10 is not and 5 is,
    // giving index 2. Equality counts as reached (5.0 gives 1). With nothing reached, or an empty
    // list, the result is still 0, so 0 does not prove that an entry exists.
    const std::vector<Case> cases = {
        {{0, 5, 10}, 4.9f, 0}, {{0, 5, 10}, 5.0f, 1}, {{0, 5, 10}, 12.0f, 2}, {{0, 10, 5}, 12.0f, 2},
        {{0, 10, 5}, 7.0f, 2}, {{0, 10, 5}, 3.0f, 0}, {{5, 10}, 1.0f, 0},     {{}, 99.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BulletScript::TipIndex(c.power, c.thresholds), c.index) << "power " << c.power;
}

TEST_F(BulletScriptTest, ShowsItsPowerAsTextAndTipColor) {
    Manager();
    Wake();
    struct Case {
        float power;
        const char* text;
        Color tip;
    };
    // Whole powers print without decimals, others with one. 12.25 is exact in binary, so it is a
    // true tie and must round up to 12.3; rounding half to even would give 12.2.
    for (const Case& c : {Case{2.0f, "2", Color(1, 0, 0, 1)}, Case{2.5f, "2.5", Color(1, 0, 0, 1)},
                          Case{5.0f, "5", Color(0, 1, 0, 1)}, Case{12.25f, "12.3", Color(0, 0, 1, 1)}}) {
        BulletScript& b = LiveBullet(c.power);
        EXPECT_EQ(TextOf(b), c.text);
        EXPECT_EQ(TipOf(b), c.tip) << c.text;
        EXPECT_EQ(b.object().GetComponentInChildren<Text3D>()->color, Colors::Green);
    }
    // The text fades back to white after 0.2 s and 0.1 s.
    BulletScript& b = LiveBullet(1);
    // The two fades take 0.3 s together, which leaves three frames to spare.
    StepSeconds(0.35);
    EXPECT_EQ(b.object().GetComponentInChildren<Text3D>()->color, Colors::White);
}

TEST_F(BulletScriptTest, AMissingTipColorLeavesTheTipAndSaysWhy) {
    auto& m = Manager();
    // Only colour 0 remains: power 1 still finds its colour, while power 12 picks index 2, past
    // the end.
    m.bulletTipColors.resize(1);
    Wake();
    BulletScript& b = LiveBullet(1);
    const Color before = TipOf(b);
    b.bulletPower = 12;
    b.SetBullet();
    EXPECT_EQ(TextOf(b), "12");
    EXPECT_EQ(TipOf(b), before) << "the tip keeps its colour";
    EXPECT_TRUE(LogHas("no bulletTipColors entry 2"));
}

TEST_F(BulletScriptTest, PastItsRangeABulletShrinksAsItFliesOnThenRestsAsNothing) {
    Manager();
    Wake();
    BulletScript& b = LiveBullet(3);
    b.ActivateBullet(3);
    // A shown bullet is not ended by its range, so this must be off for zMax to count.
    b.showBullet = false;
    b.zMax = 1;
    auto* body = b.object().GetComponent<Rigidbody>();
    body->SetVelocity(Vec3(0, 0, 30));
    // At 30 m/s a frame covers 0.5 m, so ten frames end about 5 m out, well past zMax.
    Step(10);
    EXPECT_GT(b.transform().Position().z, 1.0f);
    EXPECT_FALSE(b.object().GetComponent<Collider>()->enabled());
    EXPECT_FALSE(b.object().GetComponent<TrailRenderer>()->enabled);
    EXPECT_TRUE(b.object().ActiveSelf()) << "never deactivated";
    const float z = b.transform().Position().z;
    StepSeconds(0.5);
    EXPECT_LT(b.transform().LocalScale().x, 0.01f);
    EXPECT_GT(b.transform().Position().z, z + 10.0f) << "it flies on with its velocity while it shrinks";
    StepSeconds(1.5);
    // Exact equality matters: a shrink restarted each frame multiplies the scale by (11/12)^2,
    // about 0.84, and would by itself only come near zero.
    EXPECT_EQ(b.transform().LocalScale(), Vec3(0.0f)) << "shrunk to nothing, not forever nearly";
    EXPECT_EQ(Tweens::Kill(&b.transform()), 0) << "and no shrink is started any more";
    EXPECT_TRUE(body->IsSleeping()) << "nothing is left of it: it rests where it is";
    const Vec3 rest = b.transform().Position();
    StepSeconds(1);
    EXPECT_EQ(b.transform().Position(), rest);

    // Handed out again, it flies as a fresh bullet.
    b.ActivateBullet(4);
    b.transform().SetPosition(Vec3(0, 0, 0));
    // VelocityChange ignores mass, so this is 6 m/s, or about 0.3 m in the three frames below.
    body->AddForce(Vec3(0, 0, 6), ForceMode::VelocityChange);
    Step(3);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(b.transform().Position().z, 0.1f);
    EXPECT_FLOAT_EQ(b.transform().LocalScale().x, 0.2f);
}

TEST_F(BulletScriptTest, ABulletEndedByATargetRestsOnceItHasShrunkAway) {
    Manager();
    Wake();
    BulletScript& b = LiveBullet(3);
    b.ActivateBullet(3);
    b.showBullet = false;
    // The range is out of reach, so the shrink can only come from Deactivate().
    b.zMax = 100;
    auto* body = b.object().GetComponent<Rigidbody>();
    body->SetVelocity(Vec3(0, 0, 5));
    Step(2);
    b.Deactivate(false, false);
    Step(3);
    EXPECT_FALSE(body->IsSleeping()) << "it drifts on while it shrinks";
    // With the three frames above this makes 0.25 s since the bullet was ended.
    StepSeconds(0.2);
    EXPECT_EQ(b.transform().LocalScale(), Vec3(0.0f));
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(BulletScriptTest, AThrownBulletNeverEndsByRangeAndAShownOneHoldsItsPose) {
    Manager();
    Wake();
    BulletScript& thrown = LiveBullet(3);
    thrown.ActivateBullet(3);
    thrown.showBullet = false;
    thrown.travelling = true;
    // Both bullets are far beyond this range, so only travelling and showBullet keep them from
    // ending.
    thrown.zMax = -1000;
    thrown.transform().SetPosition(Vec3(0, 0, 50));
    BulletScript& shown = LiveBullet(3);
    shown.showBullet = true;
    shown.zMax = -1000;
    Step(5);
    EXPECT_TRUE(thrown.object().GetComponent<Collider>()->enabled());
    EXPECT_FLOAT_EQ(thrown.transform().LocalScale().x, 0.2f);
    EXPECT_TRUE(shown.object().GetComponent<Collider>()->enabled());
    // The absolute value is needed because q and -q are the same rotation; 0.9999 allows about 1.6
    // degrees.
    EXPECT_GT(std::abs(glm::dot(shown.transform().Rotation(), EulerToQuat(Vec3(-90, 0, 90)))), 0.9999f);
}

TEST_F(BulletScriptTest, EndingTakesATextAndAnEffectOnlyWhenAsked) {
    Manager();
    auto& pooler = Pooler();
    Step();
    // The order is recorded before anything is taken, so texts[0] below is the first text handed
    // out.
    const auto hits = PoolOrder(pooler, "BulletHit");
    const auto texts = PoolOrder(pooler, "HitPowerTexter");
    BulletScript& b = LiveBullet(2.5f);
    b.ActivateBullet(2.5f);
    b.transform().SetPosition(Vec3(1, 2, 10));

    b.Deactivate(false, false);
    EXPECT_EQ(ActiveCount(hits) + ActiveCount(texts), 0);
    EXPECT_FALSE(b.object().GetComponent<Collider>()->enabled());
    EXPECT_FALSE(b.object().GetComponent<TrailRenderer>()->enabled);

    b.Deactivate(true, true);
    EXPECT_EQ(ActiveCount(hits), 1);
    ASSERT_EQ(ActiveCount(texts), 1);
    const Object& text = *texts[0];
    EXPECT_EQ(text.GetComponent<Text3D>()->text, "2.5");
    // The text appears 1 m nearer than the bullet's z of 10, and up to 0.2 m to either side of its
    // x.
    EXPECT_NEAR(text.transform().Position().z, 9.0f, 1e-5f);
    EXPECT_NEAR(text.transform().Position().x, 1.0f, 0.2f + 1e-5f);
    StepSeconds(0.3);
    EXPECT_GE(text.transform().Position().y, 3.0f - 1e-4f) << "the text rises 1 to 1.5";
    EXPECT_LT(b.transform().LocalScale().x, 1e-4f);

    // Ending twice takes one more of each.
    b.Deactivate(true, true);
    EXPECT_EQ(ActiveCount(hits), 2);
    EXPECT_EQ(ActiveCount(texts), 2);
}

TEST_F(BulletScriptTest, ActivationResetsARecycledBullet) {
    Manager();
    Wake();
    BulletScript& b = LiveBullet(1);
    b.Deactivate(false, false);
    b.object().GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 5));
    // Three frames leave the shrink half done, so activation has to deal with a running tween as
    // well as the switched-off collider and the leftover velocity.
    Step(3);
    b.ActivateBullet(7);
    EXPECT_EQ(TextOf(b), "7");
    EXPECT_FLOAT_EQ(b.transform().LocalScale().x, 0.2f) << "the running shrink was completed, then replaced";
    EXPECT_TRUE(b.object().GetComponent<Collider>()->enabled());
    EXPECT_EQ(b.object().GetComponent<Rigidbody>()->Velocity(), Vec3(0.0f));
}

TEST_F(BulletScriptTest, ARecycledBulletFliesWithAFreshTrail) {
    Manager();
    auto& pooler = Pooler(1);  // one bullet: every shot flies the same one
    ShootingScript& gun = Gun();
    Step();
    Object& bullet = *PoolOrder(pooler, "Bullet")[0];
    const TrailRenderer& trail = *bullet.GetComponent<TrailRenderer>();
    gun.firing.shootForce = 2000;
    gun.stats.currentRange = 10;
    gun.firing.Shoot(1);
    StepSeconds(1.0);  // past its range: it shrinks away without a trail
    ASSERT_FALSE(trail.enabled);
    ASSERT_GT(bullet.transform().Position().z, 20.0f);

    gun.firing.Shoot(2);
    // 2000 of force gives 40 m/s, so six frames cover about 4 m. New trail points stay below z 10,
    // while a point left where the old flight ended would lie beyond 20.
    Step(6);
    EXPECT_TRUE(trail.enabled) << "the new flight shows its trail";
    // Without this the loop below could pass on an empty trail.
    ASSERT_GT(trail.PointCount(), 1u);
    for (std::size_t i = 0; i < trail.PointCount(); ++i)
        EXPECT_LT(trail.PointAt(i).position.z, 10.0f) << "point " << i << " is left from the old flight";
}

TEST_F(BulletScriptTest, AStopVolumeEndsOnlyBulletsSilently) {
    Manager();
    auto& pooler = Pooler();
    auto& stop = MakeWith<BulletDeactivator>("Stop");
    Step();
    BulletScript& b = LiveBullet(2);
    b.ActivateBullet(2);
    Object& other = Make("Rock");
    auto& rockCollider = other.AddComponent<SphereCollider>();
    // The contacts are made by direct calls, without physics. The rock has no BulletScript, and
    // the volume must pass over it.
    stop.OnTriggerEnter(rockCollider);
    stop.OnTriggerEnter(*b.object().GetComponent<Collider>());
    EXPECT_FALSE(b.object().GetComponent<Collider>()->enabled());
    EXPECT_EQ(ActiveCount(PoolOrder(pooler, "HitPowerTexter")) + ActiveCount(PoolOrder(pooler, "BulletHit")),
              0);
}

}  // namespace
}  // namespace rs
