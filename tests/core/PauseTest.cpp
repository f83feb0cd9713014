// A paused scene stands still (no physics step, no per-frame call, no routine, no tween, no camera
// blend) while a click still reaches a button, so the control that resumes it works.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenLayout.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tweens.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

class Ticker : public Behaviour {
  public:
    int updates = 0, lateUpdates = 0, starts = 0, routineSteps = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            ++routineSteps;
        }
    }
};

class PauseTest : public test::SceneFixture {};

TEST_F(PauseTest, APausedSceneStandsStillAndAClickOnTheResumeControlStartsItAgain) {
    auto& ticker = MakeWith<Ticker>("Ticker");
    Object& falling = Make("Falling");
    falling.AddComponent<Rigidbody>();  // falls under gravity
    falling.AddComponent<BoxCollider>();
    Object& sliding = Make("Sliding");
    Object& canvas = Make("Canvas");
    canvas.AddComponent<Canvas>();
    Object& resume = Make("Resume", &canvas.transform());
    resume.AddComponent<Image>().size = {400, 200};
    auto& button = resume.AddComponent<Button>();
    button.onClick = [this] { scene().SetPaused(false); };
    Step();
    ticker.StartRoutine(ticker.EveryFrame());
    Tweens::MoveX(sliding.transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
    Step(6);

    scene().SetPaused(true);
    // Made during the pause: it wakes, but its first frame waits for the scene to go on.
    auto& late = MakeWith<Ticker>("Late");
    const int updates = ticker.updates, lates = ticker.lateUpdates, steps = ticker.routineSteps;
    const float fallingY = falling.transform().Position().y;
    const float slidingX = sliding.transform().Position().x;
    const double clock = Time::TimeSinceStart();
    Step(30);
    EXPECT_EQ(ticker.updates, updates);
    EXPECT_EQ(ticker.lateUpdates, lates);
    EXPECT_EQ(ticker.routineSteps, steps) << "routines wait";
    EXPECT_FLOAT_EQ(sliding.transform().Position().x, slidingX) << "tweens wait";
    EXPECT_FLOAT_EQ(falling.transform().Position().y, fallingY) << "no physics step";
    EXPECT_EQ(late.starts, 0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), clock) << "paused time does not count";

    // A click on the control: pressed and released over it, both while paused.
    const Vec2 at = CanvasPointToViewport({0, 0}, Input::ScreenSize());
    PressAt(at.x, at.y);
    Step();
    EXPECT_TRUE(scene().Paused());
    Release();
    Step();
    EXPECT_FALSE(scene().Paused()) << "the button under the click was pressed while paused";
    Step(6);
    EXPECT_EQ(ticker.updates, updates + 6);
    EXPECT_EQ(late.starts, 1);
    EXPECT_EQ(ticker.routineSteps, steps + 6);
    EXPECT_NEAR(sliding.transform().Position().x, slidingX + 1.0f, 0.01f) << "the tween goes on where it was";
    EXPECT_LT(falling.transform().Position().y, fallingY);
}

TEST_F(PauseTest, APendingLoadStillHappensAndTheNewSceneRunsUnpaused) {
    Step();
    scene().SetPaused(true);
    engine.LoadScene(0);
    Step();
    EXPECT_FALSE(scene().Paused());
}

}  // namespace
}  // namespace rs
