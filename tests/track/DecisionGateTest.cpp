#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/render/CameraRig.h"
#include "platform/tween/TweenModule.h"
#include "support/TheLevel.h"
#include "track/TrackFixture.h"

namespace rs {
namespace {

class DesicionGateTest : public test::TrackFixture {
  protected:
    // A gate at z 8 whose bars hold still (no drain), woken and past its first frame's bar tween.
    DecisionGate& StillGate(std::vector<int> count, std::vector<int> power, int startCount, int startPower,
                            int slots = 3) {
        Tuning().Set("CountStamina", 0.0f).Set("PowerStamina", 0.0f);
        Thresholds(std::move(count), std::move(power));
        DecisionGate& g = Gate({0, 0, 8}, slots, startCount, startPower);
        Begin();
        StepSeconds(0.25);
        return g;
    }
    static std::vector<float> BulletPowers(const DecisionGate& g) {
        std::vector<float> out;
        for (const Object* b : g.bulletsInside) out.push_back(PowerOf(b));
        return out;
    }
};

TEST_F(DesicionGateTest, CountHitsRaiseTheLevelAddBulletsAndFillTheBar) {
    struct Case {
        std::vector<float> hits;
        int level;
        std::size_t bullets;
        float fill;
        std::size_t thresholds;
    };
    const std::vector<Case> cases = {
        {{}, 1, 1, 0.0f, 4},         {{4}, 1, 1, 0.4f, 4},
        {{4, 6}, 2, 2, 0.0f, 4},  // exactly the threshold reaches it
        {{4, 5.5f}, 1, 1, 0.95f, 4}, {{15}, 2, 2, 0.5f, 4},
        {{12, 13}, 3, 3, 0.5f, 14},  // the last threshold: ten more, 40 to 130
        {{20}, 3, 3, 0.0f, 14},      // two thresholds in one hit: two bullets
        {{100}, 3, 3, 8.0f, 14},     // beyond the list: as far as it goes, then ten more thresholds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.hits));
        Fresh();
        DecisionGate& g = StillGate({0, 10, 20, 30}, {0, 10, 20, 30}, 1, 0);
        for (const float hit : c.hits) g.AddCountPower(hit);
        StepSeconds(0.25);
        EXPECT_EQ(g.currentCountLevel, c.level);
        EXPECT_EQ(g.bulletsInside.size(), c.bullets);
        EXPECT_NEAR(Health(g.countHealthBar), c.fill, 1e-5f);
        EXPECT_EQ(g.countPowerNeeded->size(), c.thresholds);
        EXPECT_EQ(g.currentPowerLevel, 0);
    }
}

// A strong gun's hit can climb hundreds of count levels at once: the bullets it makes slide to
// their slots together, not with a slide for every bullet inside for every bullet made (thousands
// of tween records for one hit).
TEST_F(DesicionGateTest, AHitOfHundredsOfLevelsStartsTweensInProportionToTheBulletsGained) {
    std::vector<int> count;
    for (int i = 0; i <= 400; ++i) count.push_back(i);
    DecisionGate& g = StillGate(count, {0, 1}, 1, 0);
    const std::size_t before = scene().Module<TweenModule>().Capacity();
    g.AddCountPower(400);
    EXPECT_EQ(g.currentCountLevel, 400);
    ASSERT_EQ(g.bulletsInside.size(), DecisionGate::kMostBullets);
    // A scale-in and a slide for each bullet made: well within a page more.
    EXPECT_LE(scene().Module<TweenModule>().Capacity(), before + TweenModule::kPageSize);
    StepSeconds(0.25);
    const Transform& newest = g.bulletsInside.back()->transform();
    EXPECT_NEAR(glm::distance(newest.LocalPosition(), g.bulletPositions[0]->LocalPosition()), 0.0f, 1e-5f)
        << "the newest in slot 0";
}

TEST_F(DesicionGateTest, TheLengthenedListIsEveryGatesList) {
    Tuning().Set("CountStamina", 0.0f);
    Thresholds({0, 10, 20, 30}, {0, 5});
    DecisionGate& first = Gate({0, 0, 8}, 3, 1, 1, "First");
    DecisionGate& second = Gate({0, 0, 30}, 3, 0, 1, "Second");
    Begin();
    EXPECT_EQ(first.countPowerNeeded, second.countPowerNeeded) << "one list, the document's";
    EXPECT_EQ(*second.powerPowerNeeded, (std::vector<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55}))
        << "the first gate started at the last power level; the second found the longer list";
    EXPECT_EQ(second.currentPowerLevel, 1);
    first.AddCountPower(20);
    EXPECT_EQ(*second.countPowerNeeded,
              (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130}));
    second.AddCountPower(45);
    EXPECT_EQ(second.currentCountLevel, 4) << "the second gate climbs the longer list";
    EXPECT_EQ(second.bulletsInside.size(), 4u);
}

TEST_F(DesicionGateTest, ThePowerLevelIsThePowerOfEveryBulletInside) {
    DecisionGate& g = StillGate({0, 1, 2, 3, 4, 5}, {0, 5, 10, 15}, 2, 0);
    EXPECT_EQ(BulletPowers(g), (std::vector<float>{0, 0}));
    g.AddPower(5);
    EXPECT_EQ(BulletPowers(g), (std::vector<float>{1, 1})) << "the bullets already inside change at once";
    g.AddCountPower(1);
    EXPECT_EQ(BulletPowers(g), (std::vector<float>{1, 1, 1})) << "a new bullet carries the level";
    g.AddPower(7.5f);
    EXPECT_EQ(g.currentPowerLevel, 2);
    EXPECT_EQ(BulletPowers(g), (std::vector<float>{2, 2, 2}));
    StepSeconds(0.25);
    EXPECT_NEAR(Health(g.powerHealthBar), 0.5f, 1e-5f);
    EXPECT_EQ(g.bulletsInside.back()->GetComponentInChildren<Text3D>()->text, "2");
}

TEST_F(DesicionGateTest, BulletsBeyondTheSlotsStackAboveTheLastOne) {
    DecisionGate& g = StillGate({0, 1, 2, 3, 4, 5, 6}, {0, 1}, 5, 0, 3);
    ASSERT_EQ(g.bulletsInside.size(), 5u);
    // Newest in slot 0 (x 0), then slots 1 and 2; the two oldest above slot 2, 0.5 m apart.
    const std::vector<Vec3> expected = {{2, 1.0f, 0}, {2, 0.5f, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Transform& t = g.bulletsInside[i]->transform();
        EXPECT_NEAR(glm::distance(t.LocalPosition(), expected[i]), 0.0f, 1e-5f) << "bullet " << i;
        EXPECT_EQ(t.Parent(), g.startBulletPosition->Parent());
        EXPECT_NEAR(t.LocalScale().x, 0.8f, 1e-5f) << "full size: the start position's scale";
    }
}

TEST_F(DesicionGateTest, AGateHoldsAtMostItsStackOfBulletsAsTheCountRisesOn) {
    // A gun fast enough to climb a thousand count levels: the count goes on, the bullets stop.
    DecisionGate& g = StillGate({0, 1, 2, 3}, {0, 1}, 1, 0);
    for (int hit = 0; hit < 1000; ++hit) g.AddCountPower(1);
    EXPECT_EQ(g.currentCountLevel, 1001);
    EXPECT_EQ(g.bulletsInside.size(), DecisionGate::kMostBullets);
}

TEST_F(DesicionGateTest, TheBarsDrainBackToTheLevelReachedAndKeepIt) {
    Thresholds({0, 10, 20, 30}, {0, 10});
    DecisionGate& g = Gate({0, 0, 8}, 3, 1, 0);
    Begin();
    g.AddCountPower(4);
    StepSeconds(0.1 + 3.8);
    EXPECT_GT(g.currentCountPower, 10.0f);
    EXPECT_GT(Health(g.countHealthBar), 0.0f);
    StepSeconds(0.3);
    // Drained at 1 a second from 14 to 10, its last step at most one frame's drain below.
    EXPECT_LE(g.currentCountPower, 10.0f);
    EXPECT_GT(g.currentCountPower, 10.0f - 1.0f / 60.0f - 1e-4f);
    EXPECT_NEAR(Health(g.countHealthBar), 0.0f, 0.002f);
    EXPECT_EQ(g.currentCountLevel, 1);
    EXPECT_EQ(g.bulletsInside.size(), 1u);
    const float settled = g.currentCountPower;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(g.currentCountPower, settled) << "the drain ends at the threshold";

    // Right after the drain's last step a tiny hit reads the level below; no bullet goes, and
    // crossing the threshold again adds one.
    g.AddCountPower(19.99f - settled);
    EXPECT_EQ(g.currentCountLevel, 1);
    g.AddCountPower(1.0f);
    EXPECT_EQ(g.bulletsInside.size(), 2u);
    g.currentCountPower = 19.99f;
    g.AddCountPower(0.0f);
    ASSERT_EQ(g.currentCountLevel, 1);
    EXPECT_EQ(g.bulletsInside.size(), 2u) << "falling back removes no bullet";
    g.AddCountPower(0.5f);
    EXPECT_EQ(g.currentCountLevel, 2);
    EXPECT_EQ(g.bulletsInside.size(), 3u) << "crossing again adds another";
}

TEST_F(DesicionGateTest, BulletsOnTheButtonsFeedTheirLevelsAndEnd) {
    ShootingScript& gun = Runner();
    DecisionGate& g = StillGate({0, 10, 20, 30}, {0, 10, 20}, 1, 0);
    Object* pad = Button(g, false).buttonObject;
    const auto bullets = PoolOrder(*test::TheLevel().pool, "Bullet");
    const auto hits = PoolOrder(*test::TheLevel().pool, "BulletHit");
    // Two bullets on the count button 0.15 s apart (they hit at about 0.22 s and 0.37 s): both
    // count, and the second does not start the punch again.
    gun.transform().SetPosition({-1.75f, 0, 0});
    gun.firing.Shoot(3);
    StepSeconds(0.15);
    gun.firing.Shoot(4);
    StepSeconds(0.15);
    EXPECT_TRUE(Button(g, false).pressing);
    StepSeconds(0.18);
    EXPECT_FLOAT_EQ(g.currentCountPower, 17.0f);
    EXPECT_FALSE(Button(g, false).pressing) << "the first hit's punch is over";
    StepSeconds(0.3);
    EXPECT_NEAR(pad->transform().LocalScale().x, 1.0f, 1e-4f) << "the punch ended where it began";
    EXPECT_FLOAT_EQ(g.currentCountPower, 17.0f);
    EXPECT_FALSE(bullets[0]->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(hits[0]->ActiveSelf()) << "hit particles";
    // One on the power button.
    gun.transform().SetPosition({1.75f, 0, 0});
    Shoot(12);
    EXPECT_EQ(g.currentPowerLevel, 1);
    EXPECT_FLOAT_EQ(g.currentPowerPower, 12.0f);
    EXPECT_FLOAT_EQ(g.currentCountPower, 17.0f);
}

TEST_F(DesicionGateTest, TheRunnerTakesTheBulletsIntoTheGunAndLaterHitsChangeNothing) {
    ShootingScript& gun = Runner();
    DecisionGate& g = StillGate({0, 1, 2, 3}, {0, 1, 2, 3}, 2, 3);
    const std::vector<Object*> taken(g.bulletsInside.begin(), g.bulletsInside.end());
    const Transform* holder = g.startBulletPosition->Parent();
    RunTo(0, 10);
    EXPECT_TRUE(g.taken);
    EXPECT_TRUE(scene().Module<CameraRig>().Shaking()) << "the view jolts";
    EXPECT_FALSE(g.object().GetComponent<Collider>()->enabled());
    EXPECT_EQ(g.startBulletPosition->Parent(), nullptr);
    EXPECT_EQ(holder->ChildCount(), 3u) << "only the slots are left on the gate";
    StepSeconds(0.7);
    EXPECT_NEAR(g.transform().LocalScale().x, 0.0f, 1e-5f);
    EXPECT_TRUE(g.object().ActiveSelf()) << "a taken gate stays in the level, shrunk";
    // Two bullets of power 3 took the places of the first two of power 1.
    std::vector<float> powers;
    for (const Object* b : gun.cylinders.loaded[0]->bulletsInside) powers.push_back(PowerOf(b));
    EXPECT_EQ(powers, (std::vector<float>{3, 3, 1, 1, 1, 1}));
    for (const Object* b : taken) EXPECT_EQ(b->transform().Parent(), nullptr);

    // A bullet still flying at a button ends there; the gate stays as it was.
    const auto bullets = PoolOrder(*test::TheLevel().pool, "Bullet");
    gun.transform().SetPosition({-1.75f, 0, 2});
    g.transform().SetLocalScale(Vec3(1));  // (its buttons shrank with it; put them back in reach)
    Shoot(5);
    EXPECT_FALSE(bullets[0]->GetComponent<Collider>()->enabled());
    EXPECT_FLOAT_EQ(g.currentCountPower, 2.0f);
    EXPECT_EQ(g.currentCountLevel, 2);
    EXPECT_EQ(g.bulletsInside.size(), 2u);
}

TEST_F(DesicionGateTest, DevelopmentKeysAddABulletPowerOrCountOnePerFrame) {
    DecisionGate& g = StillGate({0, 1, 2, 3, 4}, {0, 1, 2, 3}, 1, 0);
    PressKey('L');
    Step();
    EXPECT_EQ(g.bulletsInside.size(), 2u);
    EXPECT_EQ(g.currentCountLevel, 2);
    EXPECT_FLOAT_EQ(g.currentCountPower, 1.0f) << "a bullet by key leaves the count power";
    PressKey('P');
    Step();
    EXPECT_EQ(g.currentPowerLevel, 1);
    PressKey('C');
    Step();
    EXPECT_FLOAT_EQ(g.currentCountPower, 2.0f);
    PressKey('P');
    PressKey('C');
    Step();
    EXPECT_EQ(g.currentPowerLevel, 2);
    EXPECT_FLOAT_EQ(g.currentCountPower, 2.0f) << "P goes before C in the same frame";
}

TEST_F(DesicionGateTest, ThresholdsTooShortForTheStartLevelsAreLoggedNotRead) {
    Thresholds({0}, {});
    DecisionGate& g = Gate({0, 0, 8}, 3, 3, 1);
    Begin();
    StepSeconds(0.3);
    EXPECT_TRUE(LogHas("no count threshold for its start level 3"));
    EXPECT_TRUE(LogHas("no power threshold for its start level 1"));
    g.AddCountPower(5);  // level 0 of a one-entry list is its last: nothing to go on from
    EXPECT_EQ(g.countPowerNeeded->size(), 1u);
    EXPECT_TRUE(LogHas("one threshold is too few"));
    g.AddPower(1);
    EXPECT_EQ(g.currentPowerLevel, 0);
}

}  // namespace
}  // namespace rs
