// Final collectables: hits lower their power by the gun's power and drive their mesh through
// three blend stages; used up, they shrink away and release their prizes. Their row builder.
#include <gtest/gtest.h>

#include "game/finale/FinalCollectableRows.h"
#include "support/FinaleFixture.h"

namespace rs {
namespace {

// Follows a collectable from its first hit to the release of its prizes, then checks the builder
// that lays collectables out in rows. Each test starts a finale level through the fixture before
// it makes collectables. The collectable tests then act through Hit, IncreaseBlendShape or
// OnTriggerEnter and step time. Power, label and stage values change at once, while mesh weights,
// scales and prize positions follow through tweens, so those are checked after a wait. Coins land
// in the shared Prefs, so the tests that check pay first fix IncomeMultiplier at 1.
class FinalCollectableTest : public test::FinaleFixture {
  protected:
    static float Weight(const FinalCollectable& c, int shape) {
        return c.renderer->GetBlendShapeWeight(shape);
    }
};

struct StageCase {
    const char* what;
    Vec3 before;  // first, second, third stage
    // The amount as handed to IncreaseBlendShape, before stage 1 scales it: 10 on an empty
    // collectable gives 15.
    float amount;
    Vec3 after;
};
class BlendStageTest : public FinalCollectableTest, public testing::WithParamInterface<StageCase> {};

// Sets the stage fields by hand, so a case can begin part way through. The power of 100 plays no
// part, because the amount is passed in rather than worked out from a hit.
TEST_P(BlendStageTest, AdvancesTheStagesInTurnAndTheShapesEndOnThem) {
    const StageCase& c = GetParam();
    FinaleLevel();
    FinalCollectable& gem = Collectable({0, 0, 10}, 100);
    gem.firstBlend = c.before.x;
    gem.secondBlend = c.before.y;
    gem.thirdBlend = c.before.z;
    gem.IncreaseBlendShape(c.amount);
    EXPECT_NEAR(gem.firstBlend, c.after.x, 1e-4f);
    EXPECT_NEAR(gem.secondBlend, c.after.y, 1e-4f);
    EXPECT_NEAR(gem.thirdBlend, c.after.z, 1e-4f);
    // Nested calls start their tweens toward unclamped values; every shape still ends on its stage.
    StepSeconds(0.6);
    EXPECT_NEAR(Weight(gem, 0), c.after.x, 1e-3f);
    EXPECT_NEAR(Weight(gem, 1), c.after.y, 1e-3f);
    EXPECT_NEAR(Weight(gem, 2), c.after.z, 1e-3f);
    // The third stage has a tweened field of its own, which has to arrive at the same value as the
    // shape.
    EXPECT_NEAR(gem.currentThirdBlend, c.after.z, 1e-3f);
}

// The case that crosses two borders runs like this: 99 + 80 x 1.5 = 219 fills stage 1 and leaves
// 119, stage 2 takes 100 of that, and the last 19 go to stage 3. The factor of 1.5 is applied
// once, on entering stage 1. In the 98 rule, 90 + 9 = 99 snaps to 100, and the missing point is
// not taken from anywhere.
INSTANTIATE_TEST_SUITE_P(
    FinalCollectable, BlendStageTest,
    testing::Values(
        StageCase{"stage 1 takes 1.5 times the amount", {0, 0, 0}, 10, {15, 0, 0}},
        StageCase{"stage 1's overflow passes on unscaled", {90, 0, 0}, 10, {100, 5, 0}},
        StageCase{"stage 2 takes the plain amount", {100, 10, 0}, 10, {100, 20, 0}},
        StageCase{"stage 2 ending at 98 or more is full, nothing passes", {100, 90, 0}, 9, {100, 100, 0}},
        StageCase{"stage 2 at 97.9 is not full", {100, 90, 0}, 7.9f, {100, 97.9f, 0}},
        StageCase{"stage 2's overflow passes to stage 3", {100, 95, 0}, 10, {100, 100, 5}},
        StageCase{"stage 1 overflowing through stage 2 into 3", {99, 0, 0}, 80, {100, 100, 19}},
        StageCase{"stage 3 stops at 50", {100, 100, 45}, 10, {100, 100, 50}},
        StageCase{"a full stage 3 discards the amount", {100, 100, 50}, 10, {100, 100, 50}}));

TEST_F(FinalCollectableTest, AHitLowersThePowerByTheGunsPowerStatNotTheBullets) {
    ShootingScript& gun = FinaleLevel();
    // Differs from the 9 given to Hit below, so the test can tell which of the two powers was
    // taken: 4 - 1.5 = 2.5, whereas the bullet's would have ended below zero.
    gun.stats.power = 1.5f;
    FinalCollectable& gem = Collectable({0, 0, 10}, 4);
    EXPECT_EQ(Label(gem), "4");
    // Equals 250 / 4: the stages hold 100 + 100 + 50, shared out over the starting power.
    EXPECT_FLOAT_EQ(gem.blendIncreaseAmount, 62.5f);
    Object& bullet = Hit(gem, 9);
    EXPECT_FLOAT_EQ(gem.power, 2.5f);
    EXPECT_EQ(Label(gem), "3");
    EXPECT_FALSE(bullet.GetComponent<Collider>()->enabled());
    EXPECT_EQ(bullet.transform().LocalScale(), Vec3(0.0f)) << "the bullet vanishes into it";
    EXPECT_FLOAT_EQ(gem.firstBlend, 100.0f) << "62.5 x 1.5 x 1.5 fills stage 1";
    // 62.5 x 1.5 = 93.75 is the amount of one hit. Stage 1 scales it to 140.625, keeps 100 and
    // passes on 40.625.
    EXPECT_NEAR(gem.secondBlend, 40.625f, 1e-3f);
    EXPECT_EQ(gem.Stage(), 2);
    Hit(gem, 1);
    EXPECT_EQ(Label(gem), "1");
    Hit(gem, 1);
    EXPECT_FLOAT_EQ(gem.power, -0.5f);
    EXPECT_EQ(Label(gem), "0") << "never below zero";
    // The second hit takes stage 2 to 40.625 + 93.75 = 134.375, so 34.375 reaches stage 3, and the
    // third hit fills that to its limit of 50.
    EXPECT_EQ(gem.Stage(), 3);
}

TEST_F(FinalCollectableTest, ShotDownItShrinksAndItsPrizesHopOverToTheRunnerWhoTakesThem) {
    Services::Prefs().SetFloat("IncomeMultiplier", 1);
    FinaleLevel();
    // Starting at power 0 makes the first hit the one that releases the prizes, without shooting
    // it down first.
    FinalCollectable& gem = Collectable({1, 0, 10}, 0);
    EXPECT_EQ(Label(gem), "0");
    for (Object* m : gem.prizes) EXPECT_FALSE(m->GetComponent<Collider>()->enabled()) << "not taken inside";
    const Vec3 coin = gem.prizes[0]->transform().Position();
    Hit(gem, 1);
    EXPECT_FLOAT_EQ(gem.power, 0.0f) << "no power is taken once it is used up";
    EXPECT_EQ(Label(gem), "0");
    EXPECT_FALSE(gem.object().GetComponent<Collider>()->enabled());
    for (Object* m : gem.prizes) EXPECT_EQ(m->transform().Parent(), nullptr);
    // Chosen to fall in mid-flight: the collectable has already shrunk away, but the prizes have
    // not landed, so nothing is paid yet.
    StepSeconds(0.25);
    EXPECT_GT(gem.prizes[0]->transform().Position().y, coin.y + 2.0f) << "the prizes hop up";
    EXPECT_NEAR(gem.transform().LocalScale().x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("Coin"), 0.0f) << "paid as they land";
    StepSeconds(0.35);
    const Vec3 runner = Runner().transform().Position();
    EXPECT_NEAR(gem.prizes[0]->transform().Position().z, runner.z, 0.5f) << "over at the runner";
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("Coin"), 20.0f) << "both prizes, 10 each";
}

TEST_F(FinalCollectableTest, TheRunnerTouchingAWholeOneSpillsThePrizesUnpaidAndChangesNothingElse) {
    Services::Prefs().SetFloat("IncomeMultiplier", 1);
    FinaleLevel();
    FinalCollectable& gem = Collectable({0, 0, 10}, 5);
    // Calls the trigger directly, so the outcome does not depend on the runner getting there.
    gem.OnTriggerEnter(RunnerCollider());
    for (Object* m : gem.prizes) EXPECT_EQ(m->transform().Parent(), nullptr);
    StepSeconds(1.0);
    for (Object* m : gem.prizes) EXPECT_NEAR(m->transform().LocalScale().x, 0.0f, 1e-4f) << "gone";
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("Coin"), 0.0f) << "only a collectable shot down pays";
    EXPECT_FLOAT_EQ(gem.power, 5.0f);
    EXPECT_EQ(gem.Stage(), 0);
    // The collider has to stay on, or later shots could not hit a collectable the runner has
    // merely touched.
    EXPECT_TRUE(gem.object().GetComponent<Collider>()->enabled());
    EXPECT_FLOAT_EQ(gem.transform().LocalScale().x, 1.0f);
    // Shot down afterwards, it has nothing left to give.
    Hit(gem, 100);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("Coin"), 0.0f);
}

// The step grows after the rows with index 3, 6 and 9, and row 0 does not count. So 5 is added
// four times (10 to 30), 7 three times (30 to 51) and 9 three times (51 to 78). A growEvery of 0
// leaves the step at 5, and a fractional row count of 2.5 makes rows 0, 1 and 2.
TEST_F(FinalCollectableTest, RowPowersGrowByAStepThatGrowsAfterEveryCarpanthRow) {
    struct Case {
        float rows, growEvery;
        std::vector<float> powers;
    };
    FinaleLevel();
    float z = 0;
    for (const Case& c : {Case{11, 3, {10, 15, 20, 25, 30, 37, 44, 51, 60, 69, 78}},
                          Case{2.5f, 3, {10, 15, 20}}, Case{4, 0, {10, 15, 20, 25}}}) {
        // Collectables of earlier cases stay in the scene. Moving each case 100 m on, further than
        // the longest case's 30 m, lets the z filter below pick out its own.
        z += 100;
        Object& o = Make("Rows");
        o.transform().SetPosition({-2, 0, z});
        // Switched off before the component is added, so that it wakes with the fields set below
        // and not with its defaults.
        o.SetActive(false);
        auto& rows = o.AddComponent<FinalCollectableRows>();
        rows.rowSpacing = 3;
        rows.columnSpacing = 2;
        rows.rowCount = c.rows;
        rows.finalObjectTemplate = CollectableTemplate();
        rows.startAmount = 10;
        rows.amountIncrease = 5;
        rows.amountIncreaseGrowth = 2;
        rows.growEvery = c.growEvery;
        o.SetActive(true);  // wakes: lays out its rows
        std::vector<FinalCollectable*> made;
        for (FinalCollectable* f : scene().FindObjectsOfType<FinalCollectable>())
            if (f->transform().Position().z >= z) made.push_back(f);
        SCOPED_TRACE(testing::Message() << c.rows << " rows, carpan " << c.growEvery);
        // Has to stop the test on a mismatch, because the loop indexes the powers by i / 3. It
        // also relies on the collectables coming row by row, three to a row.
        ASSERT_EQ(made.size(), 3 * c.powers.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            const float row = static_cast<float>(i / 3);
            EXPECT_FLOAT_EQ(made[i]->power, c.powers[i / 3]);
            EXPECT_FLOAT_EQ(made[i]->startPower, c.powers[i / 3]);
            EXPECT_EQ(made[i]->transform().Position(),
                      Vec3(-2.0f + 2.0f * static_cast<float>(i % 3), 0, z + 3 * row));
        }
        // The layout steps startAmount itself, so afterwards the field no longer holds the 10 it
        // was given.
        EXPECT_GT(rows.startAmount, c.powers.back()) << "the builder keeps its advanced values";
    }
}

}  // namespace
}  // namespace rs
