/*
 * Checks doors by playing them: a door's lock, amount, look and lasting effect on the gun are read
 * after bullets have hit it or the runner has run through it. Each test places its doors first and
 * then calls Begin, since pairing and the lock setup are read as results of that call. Shoot and
 * RunTo then drive the hits and the passes, while the shake test calls IncreaseAmount directly.
 * Tests that loop over separate cases call Fresh first, so that doors and gun stats from one case
 * do not leak into the next.
 */
#include <gtest/gtest.h>

#include "game/level/GameLayers.h"
#include "game/level/GameSounds.h"
#include "support/TheLevel.h"
#include "track/TrackFixture.h"

namespace rs {
namespace {

class SingleDoorScriptTest : public test::TrackFixture {
  protected:
    // Counts a lock piece as loose once it has a Rigidbody, and checks that each such piece has
    // also left its parent and gained a box collider. Pieces still on the lock are skipped without
    // a check.
    static int LoosePieces(const SingleDoorScript& d) {
        int loose = 0;
        for (const Object* piece : d.lockObjects)
            if (piece->GetComponent<Rigidbody>()) {
                ++loose;
                EXPECT_EQ(piece->transform().Parent(), nullptr) << piece->name() << " keeps its parent";
                EXPECT_NE(piece->GetComponent<BoxCollider>(), nullptr) << piece->name();
            }
        return loose;
    }
    // Returns the index of the active look, or -1 when none is active. Two active looks fail the
    // expectation, and the later index is returned.
    static int ActiveLook(const SingleDoorScript& d) {
        int found = -1;
        for (std::size_t i = 0; i < d.doors.size(); ++i)
            if (d.doors[i]->ActiveSelf()) {
                EXPECT_EQ(found, -1) << "more than one look shows";
                found = static_cast<int>(i);
            }
        return found;
    }
    // Reads the collider's switch, not the object's active state, because a passed door stays in
    // the scene. The door must have a collider, as the pointer is not checked.
    static bool Enabled(const SingleDoorScript& d) { return d.object().GetComponent<Collider>()->enabled(); }
};

// Pairing compares z as exact floats and takes the last match in scene order that is not the door
// itself. With three doors at 40, doors 0 and 1 both get door 2, while door 2 gets door 1, so the
// link need not be mutual.
TEST_F(SingleDoorScriptTest, DoorsPairWithTheLastDoorVisitedAtExactlyTheSameZ) {
    struct Case {
        std::vector<float> zs;
        std::vector<int> pairs;  // the index of each door's otherDoor, -1 for none
    };
    const std::vector<Case> cases = {
        {{40}, {-1}},
        {{40, 40}, {1, 0}},
        {{40, 40.001f}, {-1, -1}},  // nearly side by side is not a pair
        {{40, 40, 40}, {2, 2, 1}},  // of three, the last one the scene lists wins
        {{40, 60, 40, 60}, {2, 3, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.zs));
        Fresh();
        std::vector<SingleDoorScript*> doors;
        // Even doors stand at x -1.75 and odd ones at 1.75. Doors 0 and 2 therefore share a side
        // and still pair in the four-door case: x plays no part.
        for (std::size_t i = 0; i < c.zs.size(); ++i)
            doors.push_back(&Door({i % 2 ? 1.75f : -1.75f, 0, c.zs[i]}, DoorType::FireRate, 1, 0, 0,
                                  "Door" + std::to_string(i)));
        Begin();
        for (std::size_t i = 0; i < doors.size(); ++i)
            EXPECT_EQ(doors[i]->otherDoor,
                      c.pairs[i] < 0 ? nullptr : doors[static_cast<std::size_t>(c.pairs[i])])
                << "door " << i;
    }
}

TEST_F(SingleDoorScriptTest, WakingSetsUpTheLockOrHidesIt) {
    struct Case {
        int lockPower;
        float amount;
        int look;
        const char* amountText;
    };
    // The four cases cover no lock with either sign, a negative lock power, and a real lock over a
    // negative amount, where the locked look (2) wins over the negative one (1). The amount -1.5
    // reads as "-2" because the text shows whole numbers.
    for (const Case& c :
         {Case{0, 2, 0, "+2"}, Case{0, -1.5f, 1, "-2"}, Case{-3, 0, 0, "+0"}, Case{2, -4, 2, "-4"}}) {
        SCOPED_TRACE(testing::Message() << "lock " << c.lockPower << ", amount " << c.amount);
        Fresh();
        SingleDoorScript& d = Door({0, 0, 10}, DoorType::FireRange, c.amount, c.lockPower, 4);
        Begin();
        EXPECT_EQ(ActiveLook(d), c.look);
        EXPECT_EQ(d.amountText->text, c.amountText);
        EXPECT_EQ(d.typeText->text, "RANGE");
        // Zero and negative lock powers both mean an open door; a lock needs at least one hit.
        const bool lock = c.lockPower >= 1;
        EXPECT_EQ(d.locked, lock);
        EXPECT_EQ(d.lockText->object().ActiveSelf(), lock);
        EXPECT_EQ(d.lockTriangle->Parent()->object().ActiveSelf(), lock) << "the lock bar";
        for (const Object* piece : d.lockObjects) EXPECT_EQ(piece->ActiveSelf(), lock);
        if (lock) {
            EXPECT_EQ(d.lockText->text, "2");
            EXPECT_FLOAT_EQ(d.lockTriangle->LocalPosition().x, -0.6f);
            EXPECT_FLOAT_EQ(d.lockTriangle->LocalPosition().y, 0.2f) << "only its x is set";
            // The bar runs from -0.6 to 0.9, so a lock of 2 moves the marker 1.5 / 2 = 0.75 a hit.
            // The four pieces divide the same way: 4 / 2 = 2 a hit.
            EXPECT_FLOAT_EQ(d.triangleXMoveAmount, 0.75f);
            EXPECT_FLOAT_EQ(d.objectThrowAmount, 2.0f);
        }
    }
}

// Real bullets from the gun: each lock hit counts one whatever its power, the marker steps along
// the bar, pieces come loose in proportion, and the last hit opens the door without touching its
// amount.
TEST_F(SingleDoorScriptTest, ALockOfThreeOpensOnTheThirdBulletWhateverItsPower) {
    // The second list would give itself away if power counted: 5 would open a lock of 3 on the
    // first bullet, and 0.5 would not take a whole step.
    for (const std::vector<float>& powers : {std::vector<float>{1, 1, 1}, std::vector<float>{5, 0.5f, 20}}) {
        SCOPED_TRACE(testing::PrintToString(powers));
        Fresh();
        // The padlock count below is an absolute number, so the record has to be empty before each
        // list. The haptic count is compared with its value just before the shot instead.
        Services::Sound().ClearRecord();
        SingleDoorScript& d = Door({0, 0, 8}, DoorType::FireRate, 2, 3, 4);
        Begin();
        // After one hit the limit is 1.33, which takes in indices 0 and 1; after two it is 2.67,
        // which takes in 0 to 2; after three it is 4, which takes in all four.
        const std::vector<int> loose = {2, 3, 4};  // pieces below k x 4/3 after k hits
        for (std::size_t k = 0; k < powers.size(); ++k) {
            const auto medium = Services::Haptic().Count(HapticPattern::Medium);
            Shoot(powers[k]);
            EXPECT_EQ(Services::Haptic().Count(HapticPattern::Medium), medium + 1) << "hit " << k + 1;
            EXPECT_EQ(Services::Sound().Count(static_cast<int>(GameSound::PadlockOpened)),
                      k + 1 == powers.size() ? 1u : 0u)
                << "the padlock springs open on the last hit only";
            EXPECT_FLOAT_EQ(d.amount, 2.0f) << "a locked door keeps its amount";
            EXPECT_EQ(LoosePieces(d), loose[k]) << "after hit " << k + 1;
            // The marker goes -0.6, -0.1, 0.4, 0.9, and the last value must equal the bar's end in
            // trianglePositions.y.
            EXPECT_NEAR(d.lockTriangle->LocalPosition().x, -0.6f + 0.5f * static_cast<float>(k + 1), 1e-5f);
        }
        EXPECT_FALSE(d.locked);
        EXPECT_EQ(d.lockPower, 0);
        EXPECT_NEAR(d.lockTriangle->LocalPosition().x, d.trianglePositions.y, 1e-5f);
        EXPECT_FALSE(d.lockText->object().ActiveSelf());
        EXPECT_NEAR(d.lockCanvas->LocalScale().x, 0.0f, 1e-5f) << "the lock display shrank away";
        EXPECT_EQ(ActiveLook(d), SingleDoorScript::kPositiveLook);
        EXPECT_EQ(d.amountText->text, "+2");
        // Only this fourth bullet reaches the amount: 2 + 1.5 = 3.5. The one that opened the lock
        // was used up by it.
        Shoot(1.5f);
        EXPECT_FLOAT_EQ(d.amount, 3.5f) << "an open door takes the bullet's power";
    }
}

TEST_F(SingleDoorScriptTest, EachBulletEndsOnTheDoorAndShowsItsPower) {
    SingleDoorScript& d = Door({0, 0, 8});
    Begin();
    // The pooled objects are looked up before the shot, while the first of each kind is still the
    // next to be handed out.
    const Object* bullet = PoolOrder(*test::TheLevel().pool, "Bullet")[0];
    const Object* texter = PoolOrder(*test::TheLevel().pool, "HitPowerTexter")[0];
    const Object* particles = PoolOrder(*test::TheLevel().pool, "BulletHit")[0];
    Shoot(2.5f);
    EXPECT_FALSE(bullet->GetComponent<Collider>()->enabled());
    EXPECT_LT(bullet->transform().LocalScale().x, 0.01f);
    EXPECT_TRUE(texter->ActiveSelf());
    EXPECT_EQ(texter->GetComponent<Text3D>()->text, "2.5");
    EXPECT_FALSE(particles->ActiveSelf()) << "no hit particles";
    EXPECT_FLOAT_EQ(d.amount, 2.5f) << "one hit, though the ended bullet drifts on through the door";
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Light), 2u) << "the shot's and the door's";
}

TEST_F(SingleDoorScriptTest, ANegativeDoorShotUpReadsEveryStepAndTurnsPositiveAtZero) {
    // Zero belongs to the positive side: -2 goes to "-1" with look 1, then "+0" and "+1" with look
    // 0.
    SingleDoorScript& d = Door({0, 0, 8}, DoorType::FireRate, -2);
    Begin();
    EXPECT_EQ(ActiveLook(d), SingleDoorScript::kNegativeLook);
    struct Step {
        const char* text;
        int look;
    };
    for (const Step& s : {Step{"-1", 1}, Step{"+0", 0}, Step{"+1", 0}}) {
        Shoot(1);
        EXPECT_EQ(d.amountText->text, s.text);
        EXPECT_EQ(ActiveLook(d), s.look) << s.text;
    }
}

// The padlock's pieces fly back at the runner as it comes on: they land on the track and lie there
// while it runs through them, never carried along on its body.
TEST_F(SingleDoorScriptTest, ThePadlocksPiecesLandOnTheTrackAndTheRunnerRunsThroughThem) {
    Object& deck = Make("Deck");
    BoxCollider& floor = deck.AddComponent<BoxCollider>();
    // With the centre at y -0.5 and a height of 1, the deck's top lies at y 0, and it reaches from
    // z -20 to 40, under the whole run. The height limits below are measured from that top.
    floor.size = {7, 1, 60};
    floor.center = {0, -0.5f, 10};
    floor.layer = GameLayers::Track;
    // A lock of 1 with four pieces sheds them all on a single hit, 4 / 1 = 4.
    SingleDoorScript& d = Door({0, 0, 6}, DoorType::FireRate, 2, 1, 4);
    Begin();
    Shoot(1.0f);
    ASSERT_FALSE(d.locked);
    ASSERT_EQ(LoosePieces(d), 4);
    RunTo(0, 14);  // through the door and on, 0.1 m a frame
    StepSeconds(1.0);
    const float runnerZ = Runner().transform().Position().z;
    for (const Object* piece : d.lockObjects) {
        SCOPED_TRACE(piece->name());
        const Vec3 p = piece->transform().Position();
        EXPECT_LT(p.z, runnerZ - 4.0f) << "left behind, not riding on the runner";
        EXPECT_GT(p.y, -0.3f) << "on the deck, not through it";
        EXPECT_LT(p.y, 0.6f) << "fallen to the deck";
    }
}

TEST_F(SingleDoorScriptTest, TheShakeReturnsTheDoorAndLeavesTheTextGrown) {
    SingleDoorScript& d = Door({0, 0, 8});
    // A scale that differs by axis shows that the shake goes back to the door's own size and not
    // to 1.
    d.object().transform().SetLocalScale({2, 1, 1});
    Begin();
    d.IncreaseAmount(1);
    EXPECT_TRUE(d.shaking);
    Step(3);
    // The amount still rises during the shake, so it ends at 2, though the movement is not
    // restarted.
    d.IncreaseAmount(1);  // a hit during the shake does not start another
    StepSeconds(0.05);
    EXPECT_GT(d.transform().LocalScale().y, 1.05f) << "stretched up";
    StepSeconds(0.5);
    EXPECT_FALSE(d.shaking);
    EXPECT_NEAR(d.transform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(d.transform().LocalScale().y, 1.0f, 1e-5f);
    // Two hits leave 1.1, so the growth does not build up; compounded it would be 1.21.
    EXPECT_NEAR(d.amountText->transform().LocalScale().x, 1.1f, 1e-5f) << "the text stays at 1.1";
    EXPECT_NEAR(glm::length(d.amountText->transform().EulerAngles()), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(d.amount, 2.0f);
}

// The expected stats are 1 + 5 x 0.02 = 1.1, 20 - 10 x 0.02 = 19.8 and 1 + 7 x 0.1 = 1.7. A
// negative amount is taken as a loss, not ignored.
TEST_F(SingleDoorScriptTest, PassingAnOpenDoorUpgradesTheGunSinksItAndSwitchesOffItsPair) {
    struct Case {
        DoorType kind;
        float amount;
        const char* stat;
        float expected;
    };
    // The fixture's gun: rate 1 and range 20 with steps of 0.02 per unit, power 1 with 0.1.
    for (const Case& c :
         {Case{DoorType::FireRate, 5, "fireRate", 1.1f}, Case{DoorType::FireRange, -10, "range", 19.8f},
          Case{DoorType::FirePower, 7, "power", 1.7f}}) {
        for (const bool lockedPair : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.stat << (lockedPair ? ", its pair locked" : ""));
            Fresh();
            SingleDoorScript& taken = Door({-1.75f, 0, 5}, c.kind, c.amount, 0, 0, "Taken");
            SingleDoorScript& other =
                Door({1.75f, 0, 5}, DoorType::FireRate, 50, lockedPair ? 2 : 0, 0, "Other");
            ShootingScript& gun = Runner();
            Begin();
            RunTo(-1.75f, 7);
            EXPECT_TRUE(taken.Passed());
            EXPECT_FALSE(Enabled(taken));
            // The pair is switched off whether it is locked or open, but it neither counts as
            // passed nor sinks.
            EXPECT_FALSE(Enabled(other)) << "a pair gives one upgrade";
            EXPECT_FALSE(other.Passed());
            const float got = c.kind == DoorType::FireRate    ? gun.stats.fireRate
                              : c.kind == DoorType::FireRange ? gun.stats.currentRange
                                                              : gun.stats.power;
            EXPECT_NEAR(got, c.expected, 1e-5f);
            EXPECT_NEAR(taken.transform().Position().y, -5.0f, 1e-4f) << "sunk";
            EXPECT_NEAR(other.transform().Position().y, 0.0f, 1e-4f);
        }
    }
}

TEST_F(SingleDoorScriptTest, ALockedDoorPassedGivesNothingAndLeavesItsPairOn) {
    SingleDoorScript& locked = Door({-1.5f, 0, 5}, DoorType::FireRate, 40, 2, 0, "Locked");
    SingleDoorScript& open = Door({1.5f, 0, 5}, DoorType::FireRate, 5, 0, 0, "Open");
    ShootingScript& gun = Runner();
    Begin();
    // At x -2.2 the runner keeps to the locked door's outer side, clear of the open one that
    // starts near the middle.
    RunTo(-2.2f, 7);
    EXPECT_TRUE(locked.Passed());
    EXPECT_FALSE(Enabled(locked));
    // Had the locked door paid out its 40, the rate would be 1.8.
    EXPECT_FLOAT_EQ(gun.stats.fireRate, 1.0f);
    EXPECT_NEAR(locked.transform().Position().y, 0.0f, 1e-5f) << "a locked door does not sink";
    EXPECT_TRUE(Enabled(open));
    // Its pair can still be taken (the runner steers across behind the locked door).
    gun.transform().SetPosition({1.5f, 0, 3});
    // The locked pass must not use up the pair's one upgrade: the open door still gives 5 x 0.02.
    RunTo(1.5f, 7);
    EXPECT_TRUE(open.Passed());
    EXPECT_NEAR(gun.stats.fireRate, 1.1f, 1e-5f);
}

TEST_F(SingleDoorScriptTest, ASpreadDoorUnlocksTheSpreadShotWhateverItsAmount) {
    SingleDoorScript& d = Door({0, 0, 5}, DoorType::SpreadShot, -3);
    ShootingScript& gun = Runner();
    Begin();
    EXPECT_EQ(d.typeText->text, "SPREAD");
    EXPECT_FALSE(d.amountText->object().ActiveSelf());
    EXPECT_TRUE(d.spreadImage->ActiveSelf());
    // The look follows the sign of the amount even though its text is hidden, so -3 looks negative
    // and yet unlocks the spread shot.
    EXPECT_EQ(ActiveLook(d), SingleDoorScript::kNegativeLook);
    RunTo(0, 7);
    EXPECT_TRUE(gun.stats.spreadShotUnlocked);
    EXPECT_FLOAT_EQ(gun.stats.fireRate, 1.0f);
}

}  // namespace
}  // namespace rs
