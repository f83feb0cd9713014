// The player bot steers by the runner's own preset and by what the senses of each behaviour tell it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/bot/PlayerBot.h"
#include "game/level/TaggedBotSense.h"
#include "game/player/PlayerMovement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/MemoryTuningConfig.h"
#include "support/GameFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

// Only objects tagged "BotTestBeacon" are seen by it, so it leaves every other test alone.
RS_REGISTER_BOT_SENSE(testBeacons, [] {
    return std::unique_ptr<BotSense>(new TaggedBotSense("BotTestBeacon", 5.0f, 0.0f));
});

class PlayerBotTest : public test::GameFixture {
  protected:
    // A runner standing still (speed 0) at x = 0 before an obstacle in the middle lane and a coin
    // in the left lane, both within the bot's look-ahead. `extra` adds more to the scene.
    void OpenLevel(float sensitivity, std::function<void(Scene&)> extra = {}) {
        auto tuning = std::make_unique<MemoryTuningConfig>();
        tuning->Set("Sensitivity", sensitivity).Set("Speed", 0.0f);
        Services::Install(nullptr, std::move(tuning), nullptr, nullptr);
        MakeScenes(2, [extra](Scene& s) {
            Object& runner = s.CreateObject("Runner");
            runner.SetTag("Player");
            auto& move = runner.AddComponent<PlayerMovement>();
            move.movementList.push_back({"Run", 5, 4, {-2.2f, 2.2f}});
            auto place = [&s](const char* tag, Vec3 at, Vec3 size) {
                Object& o = s.CreateObject(tag);
                o.SetTag(tag);
                o.transform().SetPosition(at);
                auto& box = o.AddComponent<BoxCollider>();
                box.isTrigger = true;
                box.size = size;
            };
            place("Engel", {0, 0, 6}, {1.6f, 1.2f, 0.5f});
            place("Money", {-1.6f, 0.9f, 8}, {0.9f, 0.9f, 0.4f});
            if (extra) extra(s);
        });
        const int last = engine.SceneCount() - 1;  // this run's scene
        prefs().SetInt("LevelPref", last);
        Input::Reset();  // no finger left on the screen by an earlier run
        Input::SetScreenSize({1080, 1920});
        Open(last);
        Step();
        gm().StartGame();
    }
    // Lets the bot play `frames` frames, as the headless run feeds it to the input.
    void Play(PlayerBot& bot, int frames) {
        for (int i = 0; i < frames; ++i) {
            const BotAction a = bot.Act(clock_, false);
            if (a.pointer != BotAction::Pointer::Idle)
                Input::FeedPointerViewport(a.pointer == BotAction::Pointer::Down, {a.x, 0.3f});
            Step();
            clock_ += Time::kHeadlessFrame;
        }
    }
    float RunnerX() const { return test::TheLevel().runner->transform().Position().x; }

    double clock_ = 0;
};

TEST_F(PlayerBotTest, ReachesAndHoldsTheSameLaneWhateverTheSteeringSensitivity) {
    // The left lane takes the coin and clears the obstacle. A bot that assumed the default
    // sensitivity would creep there with a low one and swing around it with a high one.
    for (const float sensitivity : {2.0f, 5.0f, 10.0f}) {
        OpenLevel(sensitivity);
        ASSERT_FLOAT_EQ(test::TheLevel().runner->sensitivity, sensitivity);
        PlayerBot bot(engine);
        int reached = -1;
        for (int frame = 0; frame < 60 && reached < 0; ++frame) {
            Play(bot, 1);
            if (std::abs(RunnerX() + 1.6f) < 0.02f) reached = frame;
        }
        EXPECT_GE(reached, 0) << "sensitivity " << sensitivity << ": not in the lane within a second, at x "
                              << RunnerX();
        float worst = 0;
        for (int frame = 0; frame < 60; ++frame) {
            Play(bot, 1);
            worst = std::max(worst, std::abs(RunnerX() + 1.6f));
        }
        EXPECT_LT(worst, 0.02f) << "sensitivity " << sensitivity << ": swings around the lane";
    }
}

TEST_F(PlayerBotTest, KeepsWithinTheRunnersOwnClampAndFollowsWhatASenseReports) {
    // A beacon just beyond the right bound outweighs the coin; the runner's clamp is narrower than
    // the preset's.
    OpenLevel(5.0f, [](Scene& s) {
        Object& beacon = s.CreateObject("beacon");
        beacon.SetTag("BotTestBeacon");
        beacon.transform().SetPosition({1.5f, 0, 5});
        beacon.AddComponent<BoxCollider>().size = {0.5f, 1, 1};
    });
    test::TheLevel().runner->xClamp = {-1.0f, 1.0f};
    PlayerBot bot(engine);
    EXPECT_FLOAT_EQ(bot.ChooseLane(*test::TheLevel().runner), 1.0f) << "the bound nearest the beacon";
    Play(bot, 90);
    EXPECT_NEAR(RunnerX(), 1.0f, 0.02f);
}

// Of two obstacles, the nearer matters more: the bot can still steer round the farther one once the
// nearer is behind. Every lane touches one of them (the middle both), the nearer on the left; the
// bot takes the right, though a lane to the left comes first among equals.
TEST_F(PlayerBotTest, OfTwoObstaclesTheNearerWeighsMore) {
    auto tuning = std::make_unique<MemoryTuningConfig>();
    tuning->Set("Speed", 4.0f);
    Services::Install(nullptr, std::move(tuning), nullptr, nullptr);
    MakeScenes(1, [](Scene& s) {
        Object& runner = s.CreateObject("Runner");
        runner.SetTag("Player");
        runner.AddComponent<PlayerMovement>().movementList.push_back({"Run", 5, 4, {-2.2f, 2.2f}});
        for (const Vec3 at : {Vec3(-1, 0, 2), Vec3(1, 0, 8)}) {
            Object& o = s.CreateObject("Obstacle");
            o.SetTag("Engel");
            o.transform().SetPosition(at);
            auto& box = o.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {1.6f, 1.2f, 0.5f};
        }
    });
    Open(0);
    Step();
    PlayerBot bot(engine);
    EXPECT_GT(bot.ChooseLane(*test::TheLevel().runner), 0.0f);
}

}  // namespace
}  // namespace rs
