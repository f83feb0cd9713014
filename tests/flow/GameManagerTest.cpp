#include <gtest/gtest.h>

#include <set>

#include "platform/io/AssetPaths.h"
#include "platform/io/SceneLoader.h"
#include "platform/render/Button.h"
#include "platform/render/ScreenText.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/MemoryTuningConfig.h"
#include "support/GameFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class GameManagerTest : public test::GameFixture {};

// Nothing is stored here, so opening scene 0 has to write both keys itself. The three further
// steps would expose a manager that keeps asking for loads once it has reached scene 1.
TEST_F(GameManagerTest, FirstLaunchStoresLevelOneAndMovesToSceneOne) {
    MakeScenes(6);
    Open(0);
    EXPECT_EQ(prefs().GetInt("Level"), 1);
    EXPECT_EQ(prefs().GetInt("LevelPref"), 1);
    EXPECT_EQ(gm().levelText->text, "Level 1");
    Step();
    EXPECT_EQ(ActiveScene(), 1) << "the stored scene replaces the opening one";
    Step(3);
    EXPECT_EQ(ActiveScene(), 1) << "and stays";
}

TEST_F(GameManagerTest, TheLevelTextAndCoinTextShowTheStoredValues) {
    MakeScenes(6);
    prefs().SetInt("Level", 7);
    prefs().SetInt("LevelPref", 2);
    // The fraction tells rounding from truncation: 12.6 cut off would read 12.
    prefs().SetFloat("Coin", 12.6f);
    Open(2);
    EXPECT_EQ(gm().levelText->text, "Level 7");
    EXPECT_EQ(gm().coinText->text, "13");
}

TEST_F(GameManagerTest, NextLevelGoesThroughTheSceneOrderThenTheRandomOrder) {
    MakeScenes(10);
    prefs().SetInt("LevelPref", 8);
    prefs().SetInt("Level", 8);
    Open(8);
    // Ten scenes have the indices 0 to 9, so 8 still has a successor. LevelPref and Level both go
    // from 8 to 9, and LevelsFinished stays 0 because the ordered run is not over.
    gm().NextLevel();
    Step();
    EXPECT_EQ(ActiveScene(), 9);
    EXPECT_EQ(prefs().GetInt("Level"), 9);
    EXPECT_EQ(prefs().GetInt("LevelsFinished"), 0);

    gm().NextLevel();  // the last scene has been played: the switch to random order
    Step();
    EXPECT_EQ(prefs().GetInt("LevelsFinished"), 1);
    EXPECT_EQ(prefs().GetInt("RandomizedLevels"), 1);
    EXPECT_EQ(prefs().GetInt("Level"), 10);
    // The pick is random, so it is read back and compared with the other places that must agree on
    // it: the remembered previous pick and the scene that really loaded. The range 3 to 8 leaves
    // out scene 9, which was just played.
    const int pick = prefs().GetInt("LevelPref");
    EXPECT_EQ(prefs().GetInt("OldRandomLevel"), pick);
    EXPECT_EQ(ActiveScene(), pick);
    EXPECT_GE(pick, 3);
    EXPECT_LE(pick, 8);
}

TEST_F(GameManagerTest, RandomPicksCoverExactlyTheAllowedScenes) {
    // The first three fields are the stored progress before a draw, and allowed is the full set of
    // scenes that draw may give.
    struct Case {
        int levelsFinished;
        int levelPref;
        int oldRandom;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {0, 9, 0, {3, 4, 5, 6, 7, 8}},     // the first switch: never the last scene, never 0, 1, 2
        {0, 15, 0, {3, 4, 5, 6, 7, 8}},    // a stored index beyond the list counts as the last
        {1, 5, 5, {2, 3, 4, 6, 7, 8, 9}},  // random order: never the previous pick
        {1, 4, 9, {2, 3, 4, 5, 6, 7, 8}},
    };
    MakeScenes(10);
    Open(1);
    for (const auto& c : cases) {
        std::set<int> seen;
        // With an even spread over seven scenes, one given scene is missed in 300 draws with a
        // chance of (6/7)^300, about 10^-20, so an incomplete set means a wrong range and not bad
        // luck.
        for (int draw = 0; draw < 300; ++draw) {
            // NextLevel overwrites these keys, so they are put back before every draw; otherwise
            // the second draw would start from the first one's result. No step runs in the loop,
            // so the picks are read from the prefs and not from the active scene.
            prefs().SetInt("LevelsFinished", c.levelsFinished);
            prefs().SetInt("LevelPref", c.levelPref);
            prefs().SetInt("OldRandomLevel", c.oldRandom);
            gm().NextLevel();
            seen.insert(prefs().GetInt("LevelPref"));
            EXPECT_EQ(prefs().GetInt("OldRandomLevel"), prefs().GetInt("LevelPref"));
        }
        // Comparing whole sets catches both a scene that must not be drawn and an allowed one that
        // never comes up.
        EXPECT_EQ(seen, c.allowed) << "LevelsFinished " << c.levelsFinished << ", LevelPref " << c.levelPref;
    }
}

// With ten scenes the first random pick runs from 3 to 8, which is the count less two. By the same
// rule five scenes leave just 3, and three scenes would give 3 to 1, an empty range. The manager
// must then log the shortage and still choose an index from 0 to 2.
TEST_F(GameManagerTest, FewerThanFiveScenesStillGiveAValidScene) {
    MakeScenes(3);
    prefs().SetInt("LevelPref", 2);
    Open(2);
    gm().NextLevel();
    Step();
    EXPECT_GE(ActiveScene(), 0);
    EXPECT_LT(ActiveScene(), 3);
    EXPECT_TRUE(Log::Contains("at least five scenes"));
}

TEST_F(GameManagerTest, StartWinAndASecondWin) {
    MakeScenes(6);
    prefs().SetInt("LevelPref", 1);
    prefs().SetInt("Level", 4);
    Open(1);
    Step();
    EXPECT_EQ(gm().Phase(), GamePhase::Waiting);
    gm().StartGame();
    EXPECT_TRUE(test::TheLevel().Running());
    EXPECT_FALSE(gm().startCanvas->ActiveSelf());
    EXPECT_TRUE(gm().inGameCanvas->ActiveSelf());
    gm().WinGame();
    gm().WinGame();
    gm().FailGame();
    EXPECT_FALSE(test::TheLevel().Running());
    EXPECT_EQ(gm().Phase(), GamePhase::Won);
    const auto events = Services::Events().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Kind(), "level_started");
    EXPECT_EQ(events[1].Kind(), "level_completed");
    EXPECT_EQ(events[1].level, 4);
    EXPECT_EQ(events[1].scene, 1);
    EXPECT_EQ(events[1].Data(), R"({"row":-1,"coins":0,"seconds":0})") << "once, with no finale row";
    EXPECT_EQ(Services::Haptic().Count(HapticPattern::Success), 1u);
    EXPECT_FALSE(gm().inGameCanvas->ActiveSelf());
    StepSeconds(0.9);
    EXPECT_FALSE(gm().winCanvas->ActiveSelf()) << "the win screen comes after a second";
    StepSeconds(0.2);
    EXPECT_TRUE(gm().winCanvas->ActiveSelf());
    StepSeconds(0.3);
    EXPECT_NEAR(gm().winCanvas->transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(prefs().GetInt("Level"), 4) << "nothing is stored on a win";
}

TEST_F(GameManagerTest, TheTuningDocumentComesFromTheServiceElseTheShippedCopy) {
    struct Case {
        const char* remote;  // nullptr: the service has no value
        std::vector<int> miniGamePowers;
        bool logged;
    };
    const Case cases[] = {
        {nullptr, {5, 6}, false},
        {R"({"miniGamePowers": [9], "somethingNew": 1})", {9}, false},
        {R"({"miniGamePowers": [9)", {5, 6}, true},       // does not parse: the shipped copy serves
        {R"({"miniGamePowers": "many"})", {5, 6}, true},  // wrong type: likewise
    };
    MakeScenes(2, [](Scene& s) {
        s.FindObjectOfType<GameManager>(true)->shippedSpecs.text =
            R"({"miniGamePowers": [5, 6], "collectableLayerPowers": [1]})";
    });
    prefs().SetInt("LevelPref", 1);
    for (const auto& c : cases) {
        auto tuning = std::make_unique<MemoryTuningConfig>();
        if (c.remote) tuning->Set("GameSpecs", c.remote);
        Services::Install(nullptr, std::move(tuning), nullptr, nullptr);
        Log::Clear();
        Open(1);
        EXPECT_EQ(test::TheLevel().specs.miniGamePowers, c.miniGamePowers)
            << (c.remote ? c.remote : "silent");
        EXPECT_EQ(Log::Contains("using the shipped copy"), c.logged);
    }
}

TEST_F(GameManagerTest, RReloadsForEveryoneAndNAdvancesOnlyWithTheDevelopmentKeysOn) {
    MakeScenes(6);
    prefs().SetInt("LevelPref", 2);
    prefs().SetInt("Level", 5);
    prefs().SetFloat("Coin", 30);
    Open(2);
    Step();
    Input::FeedKey('N');  // a player's build: no level skipping
    Step();
    EXPECT_EQ(ActiveScene(), 2);
    EXPECT_EQ(prefs().GetInt("Level"), 5);
    const auto loads = engine.LoadCount();
    Input::FeedKey('R');
    Step();
    EXPECT_EQ(engine.LoadCount(), loads + 1);
    EXPECT_EQ(ActiveScene(), 2);
    EXPECT_EQ(prefs().GetInt("Level"), 5);
    EXPECT_EQ(prefs().GetInt("LevelPref"), 2);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Coin"), 30);
    Input::SetDevelopmentKeys(true);
    Input::FeedKey('N');
    Step();
    EXPECT_EQ(ActiveScene(), 3);
    EXPECT_EQ(prefs().GetInt("Level"), 6);
}

TEST_F(GameManagerTest, AStoredLevelPrefOutsideTheListGoesOnInTheRandomOrder) {
    // After an update that ships fewer levels, or a damaged value; 0 stays a fresh install.
    for (const int stored : {15, 10, -3}) {
        SCOPED_TRACE(stored);
        // Fresh services drop the LevelsFinished and OldRandomLevel left by the previous value.
        Services::InstallInMemory();
        // MakeScenes appends to the list. Without clearing, the second pass would have 20 scenes
        // and the stored 10 would be a valid index.
        engine.ClearScenes();
        MakeScenes(10);
        prefs().SetInt("Level", 12);
        prefs().SetInt("LevelPref", stored);
        Log::Clear();
        Open(0);
        Step();
        const int pick = prefs().GetInt("LevelPref");
        EXPECT_GE(pick, 3);
        EXPECT_LE(pick, 8);
        EXPECT_EQ(ActiveScene(), pick) << "not left in the boot scene";
        EXPECT_EQ(prefs().GetInt("LevelsFinished"), 1);
        EXPECT_EQ(prefs().GetInt("OldRandomLevel"), pick);
        EXPECT_EQ(prefs().GetInt("Level"), 12) << "no level was played";
        EXPECT_EQ(Log::CountContaining("is not a scene of the list"), 1u);
    }
}

TEST_F(GameManagerTest, ALevelThatDoesNotLoadIsSkippedForTheNextThatDoes) {
    const SceneEntry broken{"broken", [](Scene&) { return false; }};
    MakeScenes(3);
    engine.AddScene(broken);  // scene 3
    engine.AddScene(broken);  // scene 4
    MakeScenes(3);            // scenes 5, 6, 7
    engine.OnSceneFailed(&GameManager::SkipFailedLevel);
    prefs().SetInt("LevelPref", 2);
    prefs().SetInt("Level", 2);
    Open(2);
    gm().NextLevel();
    Step(3);
    EXPECT_EQ(ActiveScene(), 5);
    ASSERT_NE(test::TheManagerOrNull(), nullptr);
    EXPECT_EQ(prefs().GetInt("LevelPref"), 5) << "progress names the level being played";
    EXPECT_EQ(prefs().GetInt("Level"), 3) << "a skipped level is not counted";
    EXPECT_EQ(Log::CountContaining("could not be loaded; going on to scene"), 2u);
}

TEST_F(GameManagerTest, WhenNoLevelLoadsTheGameSaysSoOnceAndStops) {
    MakeScenes(1);
    for (int i = 1; i < 6; ++i) engine.AddScene(SceneEntry{"broken", [](Scene&) { return false; }});
    engine.OnSceneFailed(&GameManager::SkipFailedLevel);
    Open(0);
    // Far more steps than there are scenes, so a skip handler that circled the list forever would
    // still have a load pending or would have logged its message again.
    Step(40);
    EXPECT_FALSE(engine.HasPendingLoad());
    EXPECT_EQ(Log::CountContaining("no level of the scene list could be loaded"), 1u);
}

TEST_F(GameManagerTest, TheStartAndEndOfALevelAndTheChoiceOfTheNextAreSyncedToTheDisk) {
    struct SyncCounting : MemoryPrefsStore {
        int* syncs;
        explicit SyncCounting(int* n) : syncs(n) {}
        void Sync() override { ++*syncs; }
    };
    int syncs = 0;
    Services::Install(std::make_unique<SyncCounting>(&syncs), nullptr, nullptr, nullptr);
    MakeScenes(6);
    prefs().SetInt("LevelPref", 2);
    Open(2);
    EXPECT_EQ(syncs, 0);
    gm().StartGame();  // what was bought in the shop before it, too
    EXPECT_EQ(syncs, 1);
    gm().WinGame();
    EXPECT_EQ(syncs, 2);
    gm().NextLevel();
    EXPECT_EQ(syncs, 3);
}

// The shipped level flow (manager and screens), as every level places it.
class ShippedLevelFlowTest : public test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        for (int i = 0; i < 2; ++i)
            engine.AddScene(SceneEntry{"flow" + std::to_string(i), [](Scene& s) {
                                           // The check inside the builder puts the loader's first
                                           // error into the test output, where a bare false would
                                           // only show up as a scene that failed.
                                           const LoadResult r =
                                               LoadSceneText(R"({"objects": [{"template": "LevelFlow"}]})",
                                                             "flow", s, AssetPaths::FromEnvironment());
                                           EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
                                           return r.ok;
                                       }});
        prefs().SetInt("LevelPref", 1);
        prefs().SetInt("Level", 3);
        Open(1);
        Step();
    }
};

TEST_F(ShippedLevelFlowTest, AFailedLevelShowsTheFailScreenWhoseRetryPlaysTheLevelAgain) {
    gm().StartGame();
    gm().FailGame();
    EXPECT_EQ(gm().Phase(), GamePhase::Failed);
    EXPECT_FALSE(gm().inGameCanvas->ActiveSelf());
    Object* fail = gm().failCanvas;
    ASSERT_NE(fail, nullptr) << "the level flow has a failure screen";
    StepSeconds(0.9);
    EXPECT_FALSE(fail->ActiveInHierarchy()) << "it comes after a second";
    StepSeconds(0.4);
    EXPECT_TRUE(fail->ActiveInHierarchy());
    EXPECT_NEAR(fail->transform().LocalScale().x, 1.0f, 1e-4f);
    Button* retry = Button::FindByAction(*engine.ActiveScene(), "retry");
    ASSERT_NE(retry, nullptr) << "the failure screen has a retry control";
    // Being below the fail screen matters: a retry button elsewhere in the flow would also be
    // found by its action, but would not appear with this screen.
    EXPECT_TRUE(retry->transform().IsChildOf(fail->transform()));
    const auto loads = engine.LoadCount();
    retry->Press();
    Step();
    EXPECT_EQ(engine.LoadCount(), loads + 1) << "retry loads the level again";
    EXPECT_EQ(ActiveScene(), 1);
    EXPECT_EQ(gm().Phase(), GamePhase::Waiting);
    EXPECT_EQ(prefs().GetInt("Level"), 3) << "a retry changes no progress";
    EXPECT_EQ(prefs().GetInt("LevelPref"), 1);
}

}  // namespace
}  // namespace rs
