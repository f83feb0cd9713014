#include <gtest/gtest.h>

#include "game/player/CameraFollow.h"
#include "game/player/CameraRigManager.h"
#include "game/player/PlayerMovement.h"
#include "game/weapon/ObjectPooler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/VirtualCamera.h"
#include "support/GameFixture.h"

namespace rs {
namespace {

class PlayerMovementTest : public test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeScenes(2, [](Scene& s) {
            Object& player = s.CreateObject("Player");
            player.SetTag("Player");
            Object& body = s.CreateObject("Body", &player.transform());
            auto& body3d = player.AddComponent<Rigidbody>();
            body3d.isKinematic = true;
            body3d.useGravity = false;
            player.AddComponent<BoxCollider>().size = {0.8f, 1.8f, 0.8f};
            auto& move = player.AddComponent<PlayerMovement>();
            move._movementList.push_back(MovementValues{"run", 1.0f, 1.0f, {-2.0f, 2.0f}});
            move.rotateObject = &body;
            move.roatateSpeed = 10.0f;
            move.roatateBackSpeed = 5.0f;
        });
        prefs().SetInt("LevelPref", 1);
        Open(1);
        Step();
    }
    PlayerMovement& player() { return *PlayerMovement::instance; }
    Vec3 Pos() { return player().transform().Position(); }
    Collider& Obstacle(const char* tag, Vec3 at = {0, 0, 5}) {
        Object& o = engine.ActiveScene()->CreateObject(tag);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        auto& c = o.AddComponent<BoxCollider>();
        c.isTrigger = true;
        return c;
    }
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

TEST_F(PlayerMovementTest, TheSilentTuningServiceGivesPresetZeroItsDefaults) {
    EXPECT_FLOAT_EQ(player()._movementList[0].Sensitivity, 5.0f);
    EXPECT_FLOAT_EQ(player()._movementList[0].Speed, 4.0f);
    EXPECT_FLOAT_EQ(player().sensitivity, 5.0f);
    EXPECT_FLOAT_EQ(player().forwardMovementSpeed, 4.0f);
}

TEST_F(PlayerMovementTest, NothingMovesUntilTheLevelStartsThenItRunsForward) {
    Step(30);
    EXPECT_FLOAT_EQ(Pos().z, 0.0f);
    gm().StartGame();
    StepSeconds(1.0);
    EXPECT_NEAR(Pos().z, 4.0f, 0.1f);
}

TEST_F(PlayerMovementTest, SteeringClampsButStillTiltsAndTheTiltSettles) {
    gm().StartGame();
    Step();
    Drag(0.5f, 1.0f, 10);  // half the screen: asks for 2.5 units
    EXPECT_FLOAT_EQ(Pos().x, 2.0f);
    const float tilt = player().currentZetAngle;
    EXPECT_GT(tilt, 5.0f);
    Drag(0.5f, 0.7f, 5);  // against the bound: no move, more tilt
    EXPECT_FLOAT_EQ(Pos().x, 2.0f);
    EXPECT_GT(player().currentZetAngle, 1.0f);
    StepSeconds(2.0);
    EXPECT_NEAR(player().currentZetAngle, 0.0f, 0.01f);
    EXPECT_NEAR(player().rotateObject->transform().LocalEulerAngles().z, 0.0f, 0.05f);
}

TEST_F(PlayerMovementTest, APressHeldFromBeforeTheStartDoesNotSteer) {
    Input::FeedPointerViewport(true, {0.5f, 0.5f});
    Step();
    gm().StartGame();
    for (int i = 1; i <= 10; ++i) {
        Input::FeedPointerViewport(true, {0.5f + 0.03f * float(i), 0.5f});
        Step();
    }
    EXPECT_FLOAT_EQ(Pos().x, 0.0f);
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
        if (player().jumping && contactZ == 0) contactZ = before;
        highest = std::max(highest, Pos().y);
        if (contactZ != 0 && !player().jumping) break;
    }
    ASSERT_NE(contactZ, 0.0f) << "the runner reached the obstacle";
    EXPECT_NEAR(highest, 1.0f, 0.02f);
    EXPECT_NEAR(Pos().y, 0.0f, 1e-4f) << "down again on the ground";
    EXPECT_NEAR(Pos().z, contactZ - 3.0f, 0.1f) << "pushed back once, no forward motion meanwhile";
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
    EXPECT_FLOAT_EQ(prefs().GetFloat("Coin"), 15.0f);
    StepSeconds(0.3);
    EXPECT_NEAR(money.transform().LocalScale().x, 0.0f, 1e-4f);
    Collider& finish = Obstacle("HardFinish");
    player().OnTriggerEnter(finish);
    EXPECT_EQ(gm().Phase(), GamePhase::Won);
}

class CameraControlsTest : public test::GameFixture {};

TEST_F(CameraControlsTest, SetCamRaisesTheChosenCameraAndFollowClampsX) {
    MakeScenes(2, [](Scene& s) {
        auto& rig = s.CreateObject("Rig").AddComponent<CameraRigManager>();
        for (int i = 0; i < 3; ++i)
            rig._cameras.push_back(&s.CreateObject("Cam").AddComponent<VirtualCamera>());
        Object& target = s.CreateObject("Target");
        auto& follow = s.CreateObject("Follower").AddComponent<CameraFollow>();
        follow.target = &target.transform();
        follow.transform().SetPosition({0, 5, -8});
        follow.clamped = true;
        follow.clamp = {-1, 1};
    });
    prefs().SetInt("LevelPref", 1);
    Open(1);
    Step();
    auto& rig = *CameraRigManager::instance;
    EXPECT_EQ(rig._cameras[0]->priority, 11) << "the first frame selects the start view";
    rig.SetCam(1);
    EXPECT_EQ(rig._cameras[0]->priority, 0);
    EXPECT_EQ(rig._cameras[1]->priority, 11);
    EXPECT_EQ(rig._cameras[2]->priority, 0);
    rig.SetCam(7);
    for (auto* c : rig._cameras) EXPECT_EQ(c->priority, 0);

    auto* follow = engine.ActiveScene()->FindObjectOfType<CameraFollow>();
    Object* target = engine.ActiveScene()->Find("Target");
    EXPECT_EQ(follow->offset, Vec3(0, -5, 8));
    target->transform().SetPosition({3, 1, 10});
    Step();
    EXPECT_EQ(follow->transform().Position(), Vec3(1, 6, 2));
    follow->_camValues.push_back(CameraValues{{10, 0, 0}, {0, -2, 4}});
    follow->SetValues(1);
    StepSeconds(0.6);
    EXPECT_NEAR(follow->offset.y, -2.0f, 1e-3f);
    follow->SetValues(0);
    StepSeconds(0.6);
    EXPECT_NEAR(follow->offset.z, 8.0f, 1e-3f) << "back to the view recorded when waking";
}

}  // namespace
}  // namespace rs
