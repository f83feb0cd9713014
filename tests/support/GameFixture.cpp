/*
 * Puts the global state that tests share into a known condition, builds small levels in code and
 * drives them with frames of one fixed length. SetUp leaves the services in memory, so a test can
 * store values before a scene loads. MakeScenes has to come before Open, because it registers the
 * scenes that Open picks by index.
 */
#include "support/GameFixture.h"

#include "platform/core/NumberFormat.h"
#include "platform/render/ScreenText.h"

namespace rs::test {

void GameFixture::SetUp() {
    Time::Reset();
    Input::Reset();
    Input::SetScreenSize({1080, 1920});
    Log::Clear();
    Random::InitState(99);
    SetDecimalSeparator('.');  // texts read the same whatever locale runs the tests
    Services::InstallInMemory();
}

void GameFixture::MakeScenes(int sceneCount, std::function<void(Scene&)> extra) {
    for (int i = 0; i < sceneCount; ++i) {
        // The builder keeps its own copy of `extra`, so it stays valid after MakeScenes returns; a
        // count of 2 registers level0 and level1.
        engine.AddScene(SceneEntry{
            "level" + std::to_string(i), [extra](Scene& s) {
                Object& canvas = s.CreateObject("Canvas");
                Object& start = s.CreateObject("StartScreen", &canvas.transform());
                Object& inGame = s.CreateObject("InGameScreen", &canvas.transform());
                Object& win = s.CreateObject("WinScreen", &canvas.transform());
                Object& fail = s.CreateObject("FailScreen", &canvas.transform());
                inGame.SetActive(false);
                win.SetActive(false);
                fail.SetActive(false);
                auto& coin = s.CreateObject("Coins", &canvas.transform()).AddComponent<ScreenText>();
                auto& level = s.CreateObject("Level", &canvas.transform()).AddComponent<ScreenText>();
                auto& gm = s.CreateObject("GameManager").AddComponent<GameManager>();
                gm.startCanvas = &start;
                gm.inGameCanvas = &inGame;
                gm.winCanvas = &win;
                gm.failCanvas = &fail;
                gm.coinText = &coin;
                gm.levelText = &level;
                // Calling an empty std::function throws, so the default `extra` has to be skipped.
                if (extra) extra(s);
                return true;
            }});
    }
}

void GameFixture::Open(int index) {
    engine.LoadSceneNow(index);
}

void GameFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(Time::kHeadlessFrame);
}

}  // namespace rs::test
