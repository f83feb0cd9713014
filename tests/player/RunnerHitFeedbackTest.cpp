// The shipped runner running into the shipped obstacle of level 1: as the knock-back starts, its body
// shakes, its colours flash and come back exactly, particles fly, the bump sounds, the view jolts
// and the phone gives one medium pulse; all of it once.
#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/level/GameSounds.h"
#include "game/player/Obstacle.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RunnerHitFeedback.h"
#include "platform/render/CameraRig.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/ShippedLevel.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

TEST(RunnerHitFeedbackTest, AKnockBackShakesFlashesBurstsSoundsAndPulsesOnce) {
    test::ShippedLevel level;
    ASSERT_TRUE(level.Open(1));
    PlayerMovement& runner = *test::TheLevel().runner;
    auto* feedback = runner.object().GetComponent<RunnerHitFeedback>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_FALSE(feedback->flashRenderers.empty());
    Obstacle* obstacle = nullptr;
    for (Obstacle* o : level.scene().FindObjectsOfType<Obstacle>())
        if (std::abs(o->transform().Position().x - runner.transform().Position().x) < 0.5f) obstacle = o;
    ASSERT_NE(obstacle, nullptr) << "level 1 has an obstacle in the runner's lane";
    MeshRenderer& torso = *feedback->flashRenderers.front();
    const Color own = torso.GetMaterial(0).color;
    // A metre before it, then running.
    runner.transform().SetPosition(
        {runner.transform().Position().x, 0, obstacle->transform().Position().z - 1.2f});
    test::TheManagerOrNull()->StartGame();
    Services::Haptic().ClearRecord();
    int frames = 0;
    while (!runner.jumping && frames++ < 60) level.Step();
    ASSERT_TRUE(runner.jumping);
    EXPECT_EQ(feedback->plays, 1);
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Medium), 1u);
    EXPECT_EQ(Services::Sound().Count(static_cast<int>(GameSound::Bump)), 1u);
    EXPECT_GT(feedback->particles->AliveCount(), 0u);
    level.Step(3);
    EXPECT_GT(glm::length(Vec3(torso.GetMaterial(0).color) - Vec3(own)), 0.1f) << "the flash shows";
    EXPECT_GT(glm::length(level.scene().Module<CameraRig>().ShakeOffset()), 0.01f) << "the view jolts";
    EXPECT_GT(glm::length(feedback->body->LocalPosition()), 0.02f) << "the body shakes";
    level.StepSeconds(1.5);
    EXPECT_EQ(torso.GetMaterial(0).color, own) << "back to its own colour, exactly";
    EXPECT_LT(glm::length(feedback->body->LocalPosition()), 1e-4f) << "and to its place";
    EXPECT_FALSE(level.scene().Module<CameraRig>().Shaking()) << "the jolt is over";
    EXPECT_EQ(feedback->plays, 1) << "one knock-back, one show";
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Medium), 1u);
}

// Something on the track that starts the runner's knock-back and runs it.
class HopStarter : public Behaviour {};

TEST(RunnerHitFeedbackTest, AKnockBackStartedByABarrelOnTheTrackShowsTooWithItsOwnPulse) {
    test::ShippedLevel level;
    ASSERT_TRUE(level.Open(1));
    PlayerMovement& runner = *test::TheLevel().runner;
    auto& feedback = *runner.object().GetComponent<RunnerHitFeedback>();
    test::TheManagerOrNull()->StartGame();
    level.Step();
    Services::Haptic().ClearRecord();
    Object& barrel = level.scene().CreateObject("TrackBarrel");
    barrel.AddComponent<HopStarter>().StartRoutine(runner.Jump());  // it runs the hop, as a barrel does
    runner.jumping = true;
    EXPECT_EQ(feedback.plays, 1);
    EXPECT_EQ(Services::Sound().Count(static_cast<int>(GameSound::Bump)), 1u);
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Medium), 0u) << "the barrel gives its own pulse";
}

}  // namespace
}  // namespace rs
