// The shipped in-run and win screens on level 1: the progress bar follows the runner to the finish
// line, the pause control stops the whole level and the resume control goes on from there, the
// first level's drag hint stays until the first drag, and the win screen counts the coins the
// level earned and shows the finale row that stopped the runner.
#include <gtest/gtest.h>

#include "game/finale/FinishManager.h"
#include "game/flow/DragHint.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelProgressBar.h"
#include "game/flow/PauseControl.h"
#include "game/flow/WinSummary.h"
#include "game/level/GameSounds.h"
#include "game/player/PlayerMovement.h"
#include "game/weapon/ShootingScript.h"
#include "platform/render/Button.h"
#include "platform/render/Image.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScreenText.h"
#include "platform/tween/Tweens.h"
#include "support/ShippedLevel.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class InRunScreensTest : public ::testing::Test {
  protected:
    void Start() {
        ASSERT_TRUE(level.Open(1));
        test::TheManagerOrNull()->StartGame();
        level.Step();
    }
    Button& Control(const char* action) {
        Button* b = Button::FindByAction(level.scene(), action);
        EXPECT_NE(b, nullptr) << action;
        return *b;
    }
    float RunnerZ() { return test::TheLevel().runner->transform().Position().z; }

    test::ShippedLevel level;
};

TEST_F(InRunScreensTest, TheStartScreenHidesTheLabelsFarDownTheTrackUntilTheLevelStarts) {
    // Level 1's first door (45 m ahead) showed its label among the title and its controls.
    ASSERT_TRUE(level.Open(1));
    NullRenderer renderer;
    renderer.Draw(level.scene(), {540, 960});
    const int waiting = renderer.Stats().texts;
    EXPECT_GT(level.scene().Module<RenderSettings>().textDistance, 0.0f);
    EXPECT_EQ(Services::Sound().Count(static_cast<int>(GameSound::NewCylinder)), 0u)
        << "the cylinder the gun wakes with comes in silently";
    test::TheManager().StartGame();
    level.Step();
    EXPECT_EQ(level.scene().Module<RenderSettings>().textDistance, 0.0f);
    renderer.Draw(level.scene(), {540, 960});
    EXPECT_GT(renderer.Stats().texts, waiting + 2) << "the doors' kinds and amounts, at least";
}

TEST_F(InRunScreensTest, TheProgressBarFillsFromTheStartToTheFinishLine) {
    Start();
    auto* bar = level.scene().FindObjectOfType<LevelProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->levelText->text, "1");
    EXPECT_EQ(bar->nextText->text, "2");
    float finish = 0;
    for (const auto& o : level.scene().Objects())
        if (o->CompareTag("Finish")) finish = o->transform().Position().z;
    const float start = RunnerZ();
    const float full = bar->FullWidth();
    EXPECT_GT(full, 300.0f);
    level.StepSeconds(10);
    bar = level.scene().FindObjectOfType<LevelProgressBar>();
    EXPECT_NEAR(bar->progress, (RunnerZ() - start) / (finish - start), 1e-3f);
    EXPECT_GT(bar->progress, 0.1f);
    // The bar is laid out full; the fill's width follows the share from its left end.
    EXPECT_NEAR(bar->fill->size.x, full * bar->progress, 0.5f);
    test::TheLevel().runner->transform().SetPosition({0, 0, finish + 5});
    level.Step();
    EXPECT_FLOAT_EQ(bar->progress, 1.0f);
    EXPECT_FLOAT_EQ(bar->fill->size.x, full);
}

TEST_F(InRunScreensTest, PauseStopsTheWholeLevelAndResumeGoesOnFromThere) {
    Start();
    level.StepSeconds(3);
    ShootingScript& gun = *test::TheLevel().gun;
    auto* control = level.scene().FindObjectOfType<PauseControl>();
    ASSERT_NE(control, nullptr);
    Object* pauseScreen = control->pauseScreen;
    ASSERT_NE(pauseScreen, nullptr);
    EXPECT_FALSE(pauseScreen->ActiveInHierarchy());
    Control("pause").Press();
    EXPECT_TRUE(level.scene().Paused());
    EXPECT_TRUE(pauseScreen->ActiveInHierarchy());
    const float z = RunnerZ();
    const auto shots = gun.firing.shotsFired;
    const int tweens = Tweens::RunningCount(level.scene());
    level.StepSeconds(5);
    EXPECT_FLOAT_EQ(RunnerZ(), z) << "the runner waits";
    EXPECT_EQ(gun.firing.shotsFired, shots) << "the gun's firing routine waits";
    EXPECT_EQ(Tweens::RunningCount(level.scene()), tweens) << "no tween ends while paused";
    Control("resume").Press();
    EXPECT_FALSE(level.scene().Paused());
    EXPECT_FALSE(pauseScreen->ActiveInHierarchy());
    level.StepSeconds(2);
    EXPECT_NEAR(RunnerZ(), z + 8.0f, 0.2f) << "two seconds of running on from where it stood";
    EXPECT_GT(gun.firing.shotsFired, shots);

    // After the win there is nothing to pause.
    test::TheManagerOrNull()->WinGame();
    control->Pause();
    EXPECT_FALSE(level.scene().Paused());
}

TEST_F(InRunScreensTest, TheDragHintStaysThroughTapsAndGoesWithTheFirstDrag) {
    Start();
    auto* hint = level.scene().FindObjectOfType<DragHint>();
    ASSERT_NE(hint, nullptr) << "shown on level 1";
    const float x0 = hint->hand->LocalPosition().x;
    level.StepSeconds(0.4);
    EXPECT_GT(std::abs(hint->hand->LocalPosition().x - x0), 50.0f) << "the hand slides";
    Input::FeedPointerViewport(true, {0.5f, 0.5f});  // a tap
    level.Step(3);
    Input::FeedPointerViewport(false, {0.5f, 0.5f});
    level.Step();
    EXPECT_TRUE(hint->object().ActiveInHierarchy());
    Input::FeedPointerViewport(true, {0.5f, 0.5f});  // a drag
    level.Step();
    for (int i = 1; i <= 5; ++i) {
        Input::FeedPointerViewport(true, {0.5f + 0.02f * float(i), 0.5f});
        level.Step();
    }
    EXPECT_FALSE(hint->object().ActiveInHierarchy());
}

TEST(DragHintLevelTest, LaterLevelsShowNoHint) {
    test::ShippedLevel level;
    Services::Prefs().SetInt("Level", 2);
    ASSERT_TRUE(level.Open(1));
    test::TheManagerOrNull()->StartGame();
    level.Step();
    EXPECT_EQ(level.scene().FindObjectOfType<DragHint>(), nullptr);
}

TEST_F(InRunScreensTest, TheWinScreenCountsTheCoinsTheLevelEarned) {
    Services::Prefs().SetFloat("Coin", 500);
    ASSERT_TRUE(level.Open(1));
    Services::Prefs().SetFloat("Coin", 440);  // spent in the shop before the start
    test::TheManagerOrNull()->StartGame();
    level.Step();
    GameManager& gm = test::TheManager();
    gm.StartRoutine(gm.CoinReward(Vec3(0.0f), 10.0f));
    gm.StartRoutine(gm.CoinReward(Vec3(0.0f), 10.0f));
    level.Step();
    gm.WinGame();  // not at a barrel: no row to show
    level.StepSeconds(2.2);
    WinSummary& summary = *SceneManager::ActiveScene()->FindObjectOfType<WinSummary>();
    EXPECT_EQ(summary.coinsEarned, 20.0f) << "the level's pickups, not the shop's spending";
    EXPECT_EQ(summary.coinsText->text, "+20");
    ASSERT_NE(summary.rowLine, nullptr);
    EXPECT_FALSE(summary.rowLine->ActiveInHierarchy());
}

TEST_F(InRunScreensTest, TheWinScreenShowsTheFinaleRowThatStoppedTheRunner) {
    Start();  // straight down the middle: the gun wears the rows down until one stops the runner
    for (int i = 0; i < 60 * 150 && test::TheLevel().Phase() != GamePhase::Won; ++i) level.Step();
    ASSERT_EQ(test::TheLevel().Phase(), GamePhase::Won);
    ASSERT_NE(test::TheLevel().finish.get(), nullptr);
    const int row = test::TheLevel().finish->StoppedRow();
    ASSERT_GE(row, 0) << "a finale barrel stopped the runner";
    WinSummary& summary = *SceneManager::ActiveScene()->FindObjectOfType<WinSummary>();
    EXPECT_FALSE(summary.rowLine->ActiveInHierarchy()) << "hidden until the win";
    level.StepSeconds(2.2);
    EXPECT_EQ(summary.finaleRow, row);
    EXPECT_TRUE(summary.rowLine->ActiveInHierarchy());
    EXPECT_EQ(summary.rowText->text, "ROW " + std::to_string(row));
}

}  // namespace
}  // namespace rs
