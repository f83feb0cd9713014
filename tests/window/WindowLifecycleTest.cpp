// The window under a virtual X server, fed the events a desktop, a phone or a browser sends (pushed
// into SDL's queue as the system would): focus lost and the back key reach the game, two fingers
// steer as one, a lost GPU context is made again, and portrait is asked for. Runs under xvfb-run
// (tests/window.cmake).
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/flow/GameManager.h"
#include "game/flow/PauseControl.h"
#include "game/player/PlayerMovement.h"
#include "platform/audio/MixerAudio.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Input.h"
#include "platform/render/Button.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "services/TempFolder.h"
#include "support/ShippedLevel.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class WindowLifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppLifecycle::Reset();
        ASSERT_TRUE(window.Open(540, 960, true, false));
        Services::InstallSound(std::make_unique<MixerAudio>());
        Services::FollowAppLifecycle();
    }
    void TearDown() override {
        AppLifecycle::Reset();
        Services::InstallInMemory();
    }
    // Level 1, started from its start screen.
    void StartLevelOne() {
        Services::Prefs().SetInt("Level", 1);
        ASSERT_TRUE(level.Open(1));
        ASSERT_NE(test::TheManagerOrNull(), nullptr);
        test::TheManagerOrNull()->StartGame();
        level.Step(30);
    }
    // As the system sends it: into SDL's queue, then the window's next pump.
    bool Send(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        return window.PumpEvents();
    }
    bool SendWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return Send(e);
    }
    bool SendKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return Send(e);
    }
    bool PauseScreenShows() {
        auto* pause = level.scene().FindObjectOfType<PauseControl>();
        return pause && pause->pauseScreen && pause->pauseScreen->ActiveInHierarchy();
    }
    float RunnerZ() { return level.scene().FindObjectOfType<PlayerMovement>()->transform().Position().z; }

    GlWindow window;
    test::ShippedLevel level;
};

TEST_F(WindowLifecycleTest, FocusLostPausesTheRunningLevelAndItComesBackOnThePauseScreenWithNoTimeGone) {
    StartLevelOne();
    ASSERT_TRUE(test::TheLevel().Running());
    EXPECT_TRUE(SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(level.scene().Paused());
    EXPECT_TRUE(PauseScreenShows());
    EXPECT_TRUE(Services::Sound().Paused());
    const float z = RunnerZ();
    level.engine.Frame(5.0f);  // a long frame while away: the paused level plays none of it
    EXPECT_TRUE(SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(Services::Sound().Paused());
    level.Step(30);
    EXPECT_TRUE(level.scene().Paused()) << "the player resumes from the pause screen";
    EXPECT_TRUE(PauseScreenShows());
    EXPECT_EQ(RunnerZ(), z);
    Button::FindByAction(level.scene(), "resume")->Press();
    level.Step(30);
    EXPECT_FALSE(level.scene().Paused());
    EXPECT_NEAR(RunnerZ() - z, 30 * Time::kHeadlessFrame * 4.0f, 0.2f) << "half a second at the run speed";
}

TEST_F(WindowLifecycleTest, TheBackKeyPausesAndResumesARunningLevelAndQuitsFromTheStartScreen) {
    StartLevelOne();
    EXPECT_TRUE(SendKey(SDLK_AC_BACK));
    EXPECT_TRUE(level.scene().Paused());
    EXPECT_TRUE(SendKey(SDLK_ESCAPE));  // a desktop's back key
    EXPECT_FALSE(level.scene().Paused());
    EXPECT_FALSE(AppLifecycle::QuitRequested());

    ASSERT_TRUE(level.Open(1));  // a fresh level, on its start screen
    ASSERT_EQ(test::TheLevel().Phase(), GamePhase::Waiting);
    EXPECT_FALSE(SendKey(SDLK_AC_BACK)) << "the window loop ends: the app quits";
    EXPECT_TRUE(AppLifecycle::QuitRequested());
}

TEST_F(WindowLifecycleTest, ASecondFingerNeitherMovesNorReleasesTheDrag) {
    const Vec2 size = window.DrawableSize();
    const auto finger = [&](Uint32 type, SDL_FingerID id, float x) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = 0.5f;
        Send(e);
        Input::BeginFrame();
    };
    finger(SDL_FINGERDOWN, 1, 0.5f);
    finger(SDL_FINGERDOWN, 2, 0.9f);
    finger(SDL_FINGERMOTION, 2, 0.8f);
    finger(SDL_FINGERUP, 2, 0.8f);
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 0.5f * size.x);
    finger(SDL_FINGERMOTION, 1, 0.3f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 0.3f * size.x);
    finger(SDL_FINGERUP, 1, 0.3f);
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(WindowLifecycleTest, ALostGpuContextIsMadeAgainAndDrawsTheSamePicture) {
    Services::Prefs().SetInt("Level", 1);
    ASSERT_TRUE(level.Open(1));
    const test::TempFolder dir("gpu");
    auto renderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(renderer->Init());
    ASSERT_TRUE(renderer->UseOffscreen(216, 384, 0));
    renderer->Draw(level.scene(), {216, 384});
    ASSERT_TRUE(renderer->SavePng((dir / "before.png").string()));

    bool reset = false;
    const AppLifecycle::Subscription heard =
        AppLifecycle::Listen([&](AppEvent e) { reset = reset || e == AppEvent::GraphicsReset; });
    // The context is gone: a fresh one, which knows none of the renderer's names, is current.
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext old = SDL_GL_GetCurrentContext();
    SDL_GLContext fresh = SDL_GL_CreateContext(sdlWindow);
    ASSERT_NE(fresh, nullptr) << SDL_GetError();
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    EXPECT_TRUE(Send(e));
    ASSERT_TRUE(reset);
    ASSERT_TRUE(renderer->RecreateGpu());
    renderer->Draw(level.scene(), {216, 384});
    ASSERT_TRUE(renderer->SavePng((dir / "after.png").string()));
    EXPECT_EQ(test::TempFolder::Read(dir / "after.png"), test::TempFolder::Read(dir / "before.png"));
    renderer.reset();  // its names are the fresh context's
    SDL_GL_MakeCurrent(sdlWindow, old);
    SDL_GL_DeleteContext(fresh);
}

TEST_F(WindowLifecycleTest, PortraitIsTheOrientationAskedFor) {
    const char* hint = SDL_GetHint(SDL_HINT_ORIENTATIONS);
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint, "Portrait PortraitUpsideDown");
}

}  // namespace
}  // namespace rs
