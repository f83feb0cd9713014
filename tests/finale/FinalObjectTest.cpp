// Barrels: bullets wear them down and break them, the prize lands where the runner can take it,
// a finale barrel wins the level and a track barrel knocks the runner back.
#include <gtest/gtest.h>

#include "game/finale/FinalObject.h"
#include "platform/render/CameraRig.h"
#include "support/FinaleFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

// Drives barrels through their two ends: worn down by bullets until they break and drop a prize,
// or touched by the runner while whole. A touched finale barrel wins the level, and a touched
// track barrel hops the runner back and tips over. Power, label and colliders react within the hit
// itself, while shakes, hops and shrinking need stepped time. The tests that check finish results
// call Finish before FinaleLevel, and the one that reads a stopped row fills the finish's barrel
// list by hand.
class FinalObjectTest : public test::FinaleFixture {
  protected:
    // Picks the barrel's own collider, which blocks the runner, as opposed to the prize's, which
    // lets the prize be taken. The object must have one, since the pointer is dereferenced.
    static const Collider& Own(const Behaviour& b) { return *b.object().GetComponent<Collider>(); }
};

TEST_F(FinalObjectTest, BulletsWearABarrelDownAndOneTakingItToZeroOrBelowBreaksIt) {
    struct Case {
        float power;
        std::vector<float> hits;
        const char* label;
        bool broken;
    };
    // 10 - 2.4 = 7.6 is labelled 8, and 5 - 6 = -1 is labelled 0. The quarters of the last case
    // are exact in binary, so its power reaches exactly 0 and tests the "at zero" side of the
    // break.
    const std::vector<Case> cases = {Case{10, {2.4f}, "8", false}, Case{5, {2, 3}, "0", true},
                                     Case{5, {6}, "0", true}, Case{3, {1, 1}, "1", false},
                                     Case{0.5f, {0.25f, 0.25f}, "0", true}};
    FinaleLevel();
    std::vector<FinalObject*> barrels;
    for (std::size_t i = 0; i < cases.size(); ++i)
        barrels.push_back(&FinaleBarrel({3.0f * static_cast<float>(i), 0, 10}, cases[i].power));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        FinalObject& barrel = *barrels[i];
        for (float h : c.hits) Hit(barrel, h);
        SCOPED_TRACE(testing::Message() << "power " << c.power << ", " << c.hits.size() << " hit(s)");
        EXPECT_EQ(Label(barrel), c.label);
        EXPECT_EQ(barrel.Broken(), c.broken);
        EXPECT_EQ(Own(barrel).enabled(), !c.broken) << "a broken barrel lets the runner through";
        EXPECT_EQ(barrel.prizeObject->GetComponent<Collider>()->enabled(), c.broken)
            << "the prize can be taken once the barrel breaks";
    }
}

TEST_F(FinalObjectTest, TheFirstLabelIsThePlainNumberAndHitsShowWholeNumbers) {
    FinaleLevel();
    FinalObject& track = TrackBarrel({0, 0, 10}, 12.5f);
    EXPECT_EQ(Label(track), "12.5") << "a track barrel shows its power when it wakes";
    FinalObject& finale = FinaleBarrel({2, 0, 10}, 150);
    EXPECT_EQ(Label(finale), "150");
    Hit(finale, 2.4f);
    EXPECT_EQ(Label(finale), "148");
    // Rounding touches the label alone. The power keeps its fraction, so rounding errors do not
    // add up over many hits.
    EXPECT_FLOAT_EQ(finale.power, 147.6f);
}

TEST_F(FinalObjectTest, AHitShakesTheBodyOnceAndEndsTheBulletWithItsPowerShown) {
    FinaleLevel();
    FinalObject& barrel = FinaleBarrel({0, 0, 10}, 20);
    Object& bullet = Hit(barrel, 1);
    EXPECT_TRUE(barrel.shaking);
    EXPECT_FALSE(bullet.GetComponent<Collider>()->enabled()) << "the bullet ended";
    // Six steps in, the first shake is still running, which is what the second hit needs to meet.
    Step(6);
    Hit(barrel, 1);  // during the shake: power goes, no second shake
    // Records the peak over the whole shake, since the scale at the end is 1 whether or not the
    // body swelled. A shake stacked on the first would show as a peak above 1.1.
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        widest = std::max(widest, barrel.barrelBody->transform().LocalScale().x);
    }
    EXPECT_NEAR(widest, 1.1f, 1e-3f);
    EXPECT_FALSE(barrel.shaking);
    EXPECT_FLOAT_EQ(barrel.barrelBody->transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(barrel.power, 18.0f);
}

TEST_F(FinalObjectTest, ABrokenBarrelShrinksBurstsAndDropsItsPrizeAheadWhereTheRunnerTakesIt) {
    FinaleLevel(false);
    // Fixed at 1 so that the coins checked at the end are the prize's plain 10.
    Services::Prefs().SetFloat("IncomeMultiplier", 1);
    FinalObject& barrel = FinaleBarrel({0, 0, 6}, 2);
    Step();
    Object& prize = *barrel.prizeObject;
    Hit(barrel, 2);
    EXPECT_TRUE(scene().Module<CameraRig>().Shaking()) << "the view jolts";
    EXPECT_EQ(prize.transform().Parent(), nullptr) << "the prize leaves the shrinking barrel";
    // The landing mark is detached like the prize. Left as a child, it would be scaled along with
    // the shrinking barrel, and the landing place would shift.
    EXPECT_EQ(barrel.prizeLanding->Parent(), nullptr);
    StepSeconds(0.6);
    EXPECT_NEAR(barrel.transform().LocalScale().x, 0.0f, 1e-6f);
    const Vec3 landed = prize.transform().Position();
    EXPECT_NEAR(landed.x, 0.0f, 1e-4f);
    EXPECT_NEAR(landed.y, 1.0f, 1e-4f);
    // 8.5 - 2.5 puts the mark at z 6, level with the barrel, so the prize comes down behind it on
    // the runner's way.
    EXPECT_NEAR(landed.z, 8.5f, 1e-4f) << "2.5 m beyond its landing mark";
    EXPECT_NEAR(prize.transform().LocalScale().x, 1.0f, 1e-4f) << "popped and back";
    EXPECT_EQ(ActiveCount(PoolOrder(*test::TheLevel().pool, "VarilBreakParticle")), 1);

    // The runner runs on through the broken barrel and takes the prize.
    test::TheLevel().SetPhase(GamePhase::Running);
    // Long enough to run past both the barrel's place at z 6 and the prize at z 8.5.
    StepSeconds(2.5);
    EXPECT_GT(Runner().transform().Position().z, 9.0f) << "nothing stopped the runner";
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("Coin"), 10.0f);
    EXPECT_FALSE(prize.GetComponent<Collider>()->enabled());
    EXPECT_EQ(test::TheLevel().Phase(), GamePhase::Running) << "a broken barrel wins nothing";
}

TEST_F(FinalObjectTest, AnUnbrokenHitBarrelHopsItsPrizeBackIntoPlace) {
    FinaleLevel();
    FinalObject& barrel = FinaleBarrel({0, 0, 10}, 5);
    const Vec3 start = barrel.prizeObject->transform().Position();
    // Lifts the prize as if an earlier hop were still under way. The hop has to aim for the
    // remembered place and not for wherever the prize is now, or quick hits would carry it off.
    barrel.prizeObject->transform().SetPosition(start + Vec3(0, 0.5f, 0));
    Hit(barrel, 1);
    StepSeconds(0.3);
    EXPECT_NEAR(glm::distance(barrel.prizeObject->transform().Position(), start), 0.0f, 1e-4f);
    EXPECT_FALSE(barrel.prizeObject->GetComponent<Collider>()->enabled());
}

TEST_F(FinalObjectTest, AFinaleBarrelTouchedWinsTheLevelAndSwitchesOffTheRunnersCollider) {
    FinishManager& finish = Finish();
    FinaleLevel();
    // Rows 2 and 3 are used because row 0 does not count as a record, and two different numbers
    // show which barrel was credited.
    FinalObject& first = FinaleBarrel({0, 0, 3}, 50, 2);
    FinalObject& second = FinaleBarrel({0, 0, 6}, 50, 3);
    // No rows are laid out here, so the list StoppedRow draws on is filled by hand.
    finish.barrels = {&first.object(), &second.object()};
    StepSeconds(1.5);
    EXPECT_EQ(test::TheLevel().Phase(), GamePhase::Won);
    EXPECT_TRUE(first.StoppedTheRunner());
    EXPECT_EQ(finish.StoppedRow(), 2);
    EXPECT_FALSE(RunnerCollider().enabled()) << "no other barrel reacts to the runner";
    EXPECT_FALSE(Own(first).enabled());
    EXPECT_EQ(Services::Prefs().GetInt("HighScore"), 2);
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Success), 2u) << "the barrel's and the win's";
    // Read once the level is won. The second barrel at z 6 would be reached if the runner kept
    // going.
    const float z = Runner().transform().Position().z;
    StepSeconds(2);
    EXPECT_FLOAT_EQ(Runner().transform().Position().z, z) << "the runner stopped";
    EXPECT_FALSE(second.StoppedTheRunner());
}

TEST_F(FinalObjectTest, ATrackBarrelKnocksTheRunnerBackOnlyWhenItIsNotHoppingAlready) {
    FinishManager& finish = Finish();
    FinaleLevel();
    FinalObject& barrel = TrackBarrel({0, 0, 2}, 100);
    // Clears the log so that the HighScore_0 lines counted below come from the touches alone.
    Log::Clear();
    while (!Runner().jumping) Step();  // the runner runs into it
    // Read in the step where the hop is first seen, so the runner may already have moved a little.
    // The 0.15 tolerance below leaves room for that.
    const float touched = Runner().transform().Position().z;
    EXPECT_EQ(scene().Routines().CountOf(&barrel), 2u) << "the barrel runs the hop, and its own tipping over";
    EXPECT_EQ(scene().Routines().CountOf(&Runner()), 0u);
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Failure), 1u);
    EXPECT_TRUE(LogHas("HighScore_0"));
    // Called by hand so that the second touch falls inside the hop. It adds a second log line but
    // no second haptic, hop or knock.
    barrel.OnTriggerEnter(RunnerCollider());  // touched again while hopping: only the high score check
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Failure), 1u);
    EXPECT_EQ(Log::CountContaining("HighScore_0"), 2u);
    while (Runner().jumping) Step();
    EXPECT_NEAR(Runner().transform().Position().z, touched - 3.0f, 0.15f) << "one hop of 3 m back";
    EXPECT_NEAR(Runner().transform().Position().y, 0.0f, 1e-4f);
    EXPECT_EQ(test::TheLevel().Phase(), GamePhase::Running);
    EXPECT_TRUE(RunnerCollider().enabled());
    // The check ran with row 0, which is logged but not stored.
    EXPECT_EQ(Services::Prefs().GetInt("HighScore"), 0);
    EXPECT_TRUE(finish.barrels.empty());
}

TEST_F(FinalObjectTest, ATrackBarrelTheRunnerRunsIntoIsKnockedOverAndStopsBlocking) {
    // The runner's bullets may pass beside the barrel its body runs into: knocked back once, it
    // then runs on past the barrel, which rolls aside with its prize unpaid.
    FinaleLevel();
    // A power of 30 is more than the gun takes off before the runner arrives, so the barrel is
    // still whole when it is touched.
    FinalObject& barrel = TrackBarrel({0, 0, 4}, 30);
    StepSeconds(1.5);
    EXPECT_LT(Runner().transform().Position().z, 3.0f) << "knocked back";
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Failure), 1u);
    // With its collider off, the barrel cannot stop the runner when it comes past again, which is
    // why the haptic count below stays at 1.
    EXPECT_FALSE(Own(barrel).enabled());
    StepSeconds(3);
    EXPECT_GT(Runner().transform().Position().z, 6.0f) << "past the knocked-over barrel";
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Failure), 1u) << "knocked back once";
    EXPECT_FALSE(barrel.Broken());
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("Coin"), 0.0f) << "its prize is not paid";
    // A knocked-over barrel also ends at scale 0, though Broken() stays false, so scale alone does
    // not tell the two ends apart.
    EXPECT_NEAR(barrel.transform().LocalScale().x, 0.0f, 1e-4f) << "gone from the track";
}

}  // namespace
}  // namespace rs
