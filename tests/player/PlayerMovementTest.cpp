/*
 * Runs a runner built in code, frame by frame, through steering, hops, pickups, the finale's
 * columns and a mini game sensor, and checks the camera rig and follower in a scene of their own.
 * SetUp leaves the runner's level open but not started, so each test that needs motion calls
 * StartGame itself. Contacts come about in two ways: the runner runs into a trigger box on its
 * path, or the test calls OnTriggerEnter directly and saves the run. Pointer input is given in
 * fractions of the screen and takes effect as frames are stepped, so the order of feeding and
 * stepping matters.
 */
#include <gtest/gtest.h>

#include "game/level/ObjectPooler.h"
#include "game/player/CameraFollow.h"
#include "game/player/CameraRigManager.h"
#include "game/player/CoinPickup.h"
#include "game/player/MiniGameEntryListener.h"
#include "game/player/PlayerEnterTrigger.h"
#include "game/player/PlayerMovement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ScreenText.h"
#include "platform/render/VirtualCamera.h"
#include "support/GameFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class PlayerMovementTest : public test::GameFixture {
  protected:
    // The level has to be complete inside the MakeScenes callback, since the scene is opened and
    // stepped once before a test body begins.
    void SetUp() override {
        GameFixture::SetUp();
        MakeScenes(2, [](Scene& s) {
            Object& player = s.CreateObject("Player");
            player.SetTag("Player");
            Object& body = s.CreateObject("Body", &player.transform());
            auto& body3d = player.AddComponent<Rigidbody>();
            // Kinematic and without gravity, so that height and forward motion come from the
            // movement code alone; the hop tests rely on y being exactly 0 on the ground.
            body3d.isKinematic = true;
            body3d.useGravity = false;
            player.AddComponent<BoxCollider>().size = {0.8f, 1.8f, 0.8f};
            auto& move = player.AddComponent<PlayerMovement>();
            // The 1 and 1 are placeholders that the first frame replaces with 5 and 4; the side
            // bounds of -2 and 2 stay and limit steering in the tests below.
            move.movementList.push_back(MovementValues{"run", 1.0f, 1.0f, {-2.0f, 2.0f}});
            move.rotateObject = &body;
            move.rotateSpeed = 10.0f;
            move.rotateBackSpeed = 5.0f;
        });
        // Matches the index opened next, and is stored first so that it is already there while the
        // level loads.
        prefs().SetInt("LevelPref", 1);
        Open(1);
        Step();
    }
    PlayerMovement& player() { return *test::TheLevel().runner; }
    Vec3 Pos() { return player().transform().Position(); }
    // Makes a trigger box whose name is also its tag; only "Money" gets a CoinPickup. At the
    // default z of 5 the boxes meet after 5 - 0.5 - 0.4 = 4.1 m, about a second's run, which
    // leaves time to call OnTriggerEnter by hand first.
    Collider& Obstacle(const char* tag, Vec3 at = {0, 0, 5}, Vec3 size = {1, 1, 1}) {
        Object& o = engine.ActiveScene()->CreateObject(tag);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        auto& c = o.AddComponent<BoxCollider>();
        c.isTrigger = true;
        c.size = size;
        if (std::string(tag) == "Money") o.AddComponent<CoinPickup>();
        return c;
    }
    // Presses at one height, moves in equal parts and lets go, which takes frames + 2 steps. The
    // press has a step of its own so that the movement has a starting point, and the release
    // repeats the last position so that it adds no movement.
    void Drag(float from, float to, int frames) {
        Input::FeedPointerViewport(true, {from, 0.5f});
        Step();
        for (int i = 1; i <= frames; ++i) {
            Input::FeedPointerViewport(true, {from + (to - from) * float(i) / float(frames), 0.5f});
            Step();
        }
        Input::FeedPointerViewport(false, {to, 0.5f});
        Step();
    }
};

// SetUp gave preset zero 1 and 1, so 5 and 4 show that it was overwritten. The last two checks
// show that the runner's working values were taken from the preset after that, not before.
TEST_F(PlayerMovementTest, TheSilentTuningServiceGivesPresetZeroItsDefaults) {
    EXPECT_FLOAT_EQ(player().movementList[0].sensitivity, 5.0f);
    EXPECT_FLOAT_EQ(player().movementList[0].speed, 4.0f);
    EXPECT_FLOAT_EQ(player().sensitivity, 5.0f);
    EXPECT_FLOAT_EQ(player().forwardMovementSpeed, 4.0f);
}

TEST_F(PlayerMovementTest, NothingMovesUntilTheLevelStartsThenItRunsForward) {
    Step(30);
    EXPECT_FLOAT_EQ(Pos().z, 0.0f);
    gm().StartGame();
    StepSeconds(1.0);
    // One second at speed 4; the tolerance leaves room for about one frame, 4 / 60 = 0.07 m at 60
    // frames a second.
    EXPECT_NEAR(Pos().z, 4.0f, 0.1f);
}

TEST_F(PlayerMovementTest, SteeringClampsButStillTiltsAndTheTiltSettles) {
    gm().StartGame();
    Step();
    Drag(0.5f, 1.0f, 10);  // half the screen: asks for 2.5 units
    EXPECT_FLOAT_EQ(Pos().x, 2.0f);
    const float tilt = player().currentZAngle;
    EXPECT_GT(tilt, 5.0f);
    Drag(0.5f, 0.7f, 5);  // against the bound: no move, more tilt
    EXPECT_FLOAT_EQ(Pos().x, 2.0f);
    // This drag asks for 0.2 * 5 = 1 unit that the bound refuses, so the tilt has to follow the
    // drag itself and not the distance moved.
    EXPECT_GT(player().currentZAngle, 1.0f);
    StepSeconds(2.0);
    EXPECT_NEAR(player().currentZAngle, 0.0f, 0.01f);
    // The angle is kept as a number and also written to the child body; both have to come back to
    // zero.
    EXPECT_NEAR(player().rotateObject->transform().LocalEulerAngles().z, 0.0f, 0.05f);
}

TEST_F(PlayerMovementTest, APressHeldFromBeforeTheStartDoesNotSteer) {
    Input::FeedPointerViewport(true, {0.5f, 0.5f});
    Step();
    gm().StartGame();
    for (int i = 1; i <= 10; ++i) {
        // Ten moves of 0.03 cover 0.3 of the screen, which would be 1.5 units if the old press
        // counted.
        Input::FeedPointerViewport(true, {0.5f + 0.03f * float(i), 0.5f});
        Step();
    }
    EXPECT_FLOAT_EQ(Pos().x, 0.0f);
    // The release has to be stepped before the next Drag, or its press would only continue the
    // held one.
    Input::FeedPointerViewport(false, {0.8f, 0.5f});
    Step();
    Drag(0.5f, 0.6f, 5);
    EXPECT_NEAR(Pos().x, 0.5f, 1e-4f) << "a fresh press steers";
}

TEST_F(PlayerMovementTest, TwoObstaclesWithinTheHopMakeOneHop) {
    // Run into two obstacles 0.3 m apart: the second is touched during the first hop.
    Obstacle("Engel", {0, 0, 1.5f});
    Obstacle("Engel", {0, 0, 1.8f});
    gm().StartGame();
    float highest = 0;
    float contactZ = 0;
    for (int i = 0; i < 120; ++i) {
        const float before = Pos().z;
        Step();
        // Zero stands for no contact yet. That works because the boxes first meet at 1.5 - 0.5 -
        // 0.4 = 0.6 m. The z from before the step is kept, as the hop may already have moved the
        // runner within it.
        if (player().jumping && contactZ == 0) contactZ = before;
        highest = std::max(highest, Pos().y);
        if (contactZ != 0 && !player().jumping) break;
    }
    ASSERT_NE(contactZ, 0.0f) << "the runner reached the obstacle";
    EXPECT_NEAR(highest, 1.0f, 0.02f);
    EXPECT_NEAR(Pos().y, 0.0f, 1e-4f) << "down again on the ground";
    EXPECT_NEAR(Pos().z, contactZ - 3.0f, 0.1f) << "pushed back once, no forward motion meanwhile";
    // The runner is back near z -2.4 and ten frames do not bring it to the obstacles again, so a
    // hop seen here could only be a leftover of the second contact.
    Step(10);
    EXPECT_FALSE(player().jumping);
}

TEST_F(PlayerMovementTest, MoneyPaysOnceAndTheHardFinishWins) {
    prefs().SetFloat("IncomeMultiplier", 1.5f);
    gm().StartGame();
    Step();
    Collider& money = Obstacle("Money");
    player().OnTriggerEnter(money);
    EXPECT_FALSE(money.enabled()) << "the pickup's collider is off after the first contact";
    // A plain pickup is worth 10, times the income multiplier of 1.5.
    EXPECT_FLOAT_EQ(prefs().GetFloat("Coin"), 15.0f);
    StepSeconds(0.3);
    EXPECT_NEAR(money.transform().LocalScale().x, 0.0f, 1e-4f);
    Collider& finish = Obstacle("HardFinish");
    player().OnTriggerEnter(finish);
    EXPECT_EQ(gm().Phase(), GamePhase::Won);
}

TEST_F(PlayerMovementTest, SteeringGoesOnDuringAHop) {
    Obstacle("Engel", {0, 0, 1.5f});
    gm().StartGame();
    float contactZ = 0;
    // The bound on z ends the loop if the runner passes the obstacle without a hop; the assertion
    // after it then reports that.
    while (!player().jumping && Pos().z < 3) {
        contactZ = Pos().z;
        Step();
    }
    ASSERT_TRUE(player().jumping);
    const Vec3 start = Pos();
    Input::FeedPointerViewport(true, {0.5f, 0.5f});
    Step();
    float highest = start.y;
    for (int i = 1; i <= 10; ++i) {  // a drag of a fifth of the screen: 1 unit to the right
        Input::FeedPointerViewport(true, {0.5f + 0.02f * float(i), 0.5f});
        Step();
        highest = std::max(highest, Pos().y);
    }
    EXPECT_TRUE(player().jumping) << "the drag happened within the hop";
    EXPECT_NEAR(Pos().x, start.x + 1.0f, 1e-4f);
    Input::FeedPointerViewport(false, {0.7f, 0.5f});
    for (int i = 0; i < 30 && player().jumping; ++i) {
        Step();
        highest = std::max(highest, Pos().y);
    }
    EXPECT_FALSE(player().jumping);
    // A hop that also wrote x would pull the runner back to the lane it started from.
    EXPECT_NEAR(Pos().x, start.x + 1.0f, 1e-4f) << "the hop writes only y and z";
    EXPECT_NEAR(Pos().y, 0.0f, 1e-4f);
    EXPECT_NEAR(highest, 1.0f, 0.05f) << "the hop itself is unchanged";
    EXPECT_NEAR(Pos().z, contactZ - 3.0f, 0.1f);
}

// From the finish line the runner keeps to the finale's columns: it glides into the one nearest
// where it is, and a drag picks another column instead of a place between two.
TEST_F(PlayerMovementTest, InTheFinaleTheRunnerKeepsToTheNearestColumn) {
    // Emptied first, so that only the three columns added next can be chosen.
    LevelContext::Of(player()).finaleColumns = {};
    for (const float x : {-1.6f, 0.0f, 1.6f}) LevelContext::Of(player()).finaleColumns.Add(x);
    gm().StartGame();
    Step();
    Drag(0.5f, 0.64f, 10);  // 0.7 to the right: between the middle and the right column
    ASSERT_NEAR(Pos().x, 0.7f, 1e-4f) << "before the finale, anywhere";
    // Placed at z 50, far beyond the distance run here, so the direct call is the only contact.
    // From x 0.7 the middle column is 0.7 away and the right one 0.9.
    player().OnTriggerEnter(Obstacle("Finish", {0, 0, 50}));
    StepSeconds(0.3);
    EXPECT_TRUE(player().InFinale());
    EXPECT_NEAR(Pos().x, 0.0f, 1e-4f) << "the nearest column";
    Drag(0.5f, 0.7f, 10);  // 1 to the right: the steered x is 1, nearest the right column
    StepSeconds(0.4);
    EXPECT_NEAR(Pos().x, 1.6f, 1e-4f);
    // The drag is 0.25 to the left and counts from the column reached: 1.6 - 0.25 = 1.35. Counted
    // from the earlier steered x of 1 it would give 0.75, which is nearer the middle.
    Drag(0.5f, 0.45f, 10);  // a little back: still nearest the right column
    StepSeconds(0.4);
    EXPECT_NEAR(Pos().x, 1.6f, 1e-4f);
}

// What a pickup gives is the pickup's own: a coin of 25 pays 25 once, an object merely tagged like a
// coin pays nothing, and a pickup under another tag pays all the same.
TEST_F(PlayerMovementTest, APickupPaysWhatItSaysOnceWhateverItsTag) {
    prefs().SetFloat("IncomeMultiplier", 1);
    gm().StartGame();
    Step();
    Collider& big = Obstacle("Money");
    big.object().GetComponent<CoinPickup>()->coins = 25;
    player().OnTriggerEnter(big);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Coin"), 25.0f);
    Collider& plain = Obstacle("Money");
    plain.object().RemoveComponent(*plain.object().GetComponent<CoinPickup>());
    // Gives the removal a frame to take effect before the contact.
    Step();
    player().OnTriggerEnter(plain);
    EXPECT_TRUE(plain.enabled()) << "nothing was taken";
    Collider& gem = Obstacle("Untagged");
    gem.object().AddComponent<CoinPickup>().coins = 5;
    player().OnTriggerEnter(gem);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Coin"), 30.0f);
    // Lets the shown amount catch up with the balance. The runner also covers about 6 m meanwhile,
    // across all three objects at z 5, so the 30 shows that none of them pays again.
    StepSeconds(1.5);
    EXPECT_EQ(gm().coinText->text, "30");
}

TEST_F(PlayerMovementTest, TwoPickupsCloseTogetherBothPay) {
    prefs().SetFloat("IncomeMultiplier", 1);
    prefs().SetFloat("Coin", 0);
    // 0.4 m apart: at 4 m/s the runner reaches the second 0.1 s after the first.
    Collider& first = Obstacle("Money", {0, 0.5f, 2.0f}, {0.2f, 0.2f, 0.2f});
    Collider& second = Obstacle("Money", {0, 0.5f, 2.4f}, {0.2f, 0.2f, 0.2f});
    gm().StartGame();
    double firstAt = -1, secondAt = -1;
    // The boxes are met at z 1.5 and 1.9, within the first half second or so; the remaining frames
    // let the coin display finish counting.
    for (int i = 0; i < 90; ++i) {
        Step();
        if (firstAt < 0 && !first.enabled()) firstAt = Time::TimeSinceStart();
        if (secondAt < 0 && !second.enabled()) secondAt = Time::TimeSinceStart();
    }
    ASSERT_GE(firstAt, 0) << "the runner reached the first pickup";
    ASSERT_GE(secondAt, 0) << "and the second";
    EXPECT_NEAR(secondAt - firstAt, 0.1, 0.03);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Coin"), 20.0f) << "both rewards credited";
    EXPECT_EQ(gm().coinText->text, "20") << "the display ends at the full balance";
}

// A mini game stand-in that counts the entries it is told of.
class EntryCounter : public Behaviour, public MiniGameEntryListener {
  public:
    int entered = 0;
    void MiniGameEntered() override { ++entered; }
};

TEST_F(PlayerMovementTest, TheEntrySensorTellsTheNearestMiniGameOnce) {
    Scene& s = *engine.ActiveScene();
    auto& outer = s.CreateObject("MiniGameArea").AddComponent<EntryCounter>();
    auto& inner = s.CreateObject("MiniGame", &outer.transform()).AddComponent<EntryCounter>();
    // A plain object between sensor and mini game, so the search upwards has to go past a parent
    // that does not listen.
    Object& sensorHolder = s.CreateObject("Sensors", &inner.transform());
    Collider& entry = Obstacle("Untagged", {0, 0.5f, 2.0f});
    // The true keeps the world position, so the sensor stays on the runner's path at z 2.
    entry.transform().SetParent(&sensorHolder.transform(), true);
    entry.object().AddComponent<PlayerEnterTrigger>();
    Collider& rock = Obstacle("Rock", {5, 0, 0});
    entry.object().GetComponent<PlayerEnterTrigger>()->OnTriggerEnter(rock);
    EXPECT_EQ(inner.entered, 0) << "only the runner counts";
    EXPECT_TRUE(entry.enabled());

    gm().StartGame();
    StepSeconds(1.5);  // the runner runs through the sensor
    EXPECT_EQ(inner.entered, 1);
    EXPECT_EQ(outer.entered, 0) << "the nearest mini game above the sensor is told";
    EXPECT_FALSE(entry.enabled()) << "it fires once";
    // With the collider still on, this second pass would count another entry.
    player().transform().SetPosition({0, 0, 0});  // back before it, and through it again
    StepSeconds(1.5);
    EXPECT_EQ(inner.entered, 1);

    // A sensor with no mini game above it says so, and still switches itself off.
    Collider& lone = Obstacle("Untagged", {0, 0.5f, 30});
    auto& trigger = lone.object().AddComponent<PlayerEnterTrigger>();
    trigger.OnTriggerEnter(*player().object().GetComponent<Collider>());
    EXPECT_TRUE(Log::Contains("found no mini game above it"));
    EXPECT_FALSE(lone.enabled());
}

// Separate from the fixture above because the camera test builds its own scene and needs no
// runner.
class CameraControlsTest : public test::GameFixture {};

TEST_F(CameraControlsTest, SetCamRaisesTheChosenCameraAndFollowClampsX) {
    MakeScenes(2, [](Scene& s) {
        auto& rig = s.CreateObject("Rig").AddComponent<CameraRigManager>();
        for (int i = 0; i < 3; ++i)
            rig.cameras.push_back(&s.CreateObject("Cam").AddComponent<VirtualCamera>());
        Object& target = s.CreateObject("Target");
        auto& follow = s.CreateObject("Follower").AddComponent<CameraFollow>();
        follow.target = &target.transform();
        // Set while the scene is built, so that the offset recorded on waking is target minus
        // follower: (0, 0, 0) - (0, 5, -8) = (0, -5, 8).
        follow.transform().SetPosition({0, 5, -8});
        follow.clamped = true;
        follow.clamp = {-1, 1};
    });
    prefs().SetInt("LevelPref", 1);
    Open(1);
    Step();
    auto& rig = *test::TheLevel().cameras;
    EXPECT_EQ(rig.cameras[0]->priority, 11) << "the first frame selects the start view";
    rig.SetCamera(1);
    EXPECT_EQ(rig.cameras[0]->priority, 0);
    EXPECT_EQ(rig.cameras[1]->priority, 11);
    EXPECT_EQ(rig.cameras[2]->priority, 0);
    // There are only three cameras; an index outside the list lowers them all instead of keeping
    // the last choice.
    rig.SetCamera(7);
    for (auto* c : rig.cameras) EXPECT_EQ(c->priority, 0);

    auto* follow = engine.ActiveScene()->FindObjectOfType<CameraFollow>();
    Object* target = engine.ActiveScene()->Find("Target");
    EXPECT_EQ(follow->offset, Vec3(0, -5, 8));
    target->transform().SetPosition({3, 1, 10});
    Step();
    // Target minus offset is (3, 1, 10) - (0, -5, 8) = (3, 6, 2), and the clamp then brings x down
    // to 1.
    EXPECT_EQ(follow->transform().Position(), Vec3(1, 6, 2));
    // View 0 is the one recorded on waking, so the pushed view becomes number 1.
    follow->views.push_back(CameraValues{{10, 0, 0}, {0, -2, 4}});
    follow->SetValues(1);
    StepSeconds(0.6);
    EXPECT_NEAR(follow->offset.y, -2.0f, 1e-3f);
    follow->SetValues(0);
    StepSeconds(0.6);
    EXPECT_NEAR(follow->offset.z, 8.0f, 1e-3f) << "back to the view recorded when waking";
}

}  // namespace
}  // namespace rs
