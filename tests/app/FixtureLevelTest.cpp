// The game through the runshot command on a level of the tests' own (tests/app/fixtures), so that
// a test may rely on where things stand: the shipped levels are edited by hand and may change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/FixtureAssets.h"
#include "support/RunCommand.h"
#include "tests/services/TempFolder.h"

namespace rs {
namespace {

using nlohmann::json;

TEST(FixtureLevelTest, AFreshPlayerStartsSteersPastTheObstaclesAndReachesTheHardFinish) {
    const test::FixtureAssets assets({"route"});
    test::TempFolder data;
    // The route level's obstacles stand in the middle and right lanes: keep to the left lane.
    data.Write("route.json", R"([
        {"t": 0.5, "tap": "start"},
        {"t": 1.0, "drag": {"from": 0.5, "to": 0.18, "seconds": 0.5}}
    ])");
    const auto r = test::RunRunshot("--data-dir " + data.path().string() + " simulate --script " +
                                    (data / "route.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json s = json::parse(r.output, nullptr, false);
    ASSERT_FALSE(s.is_discarded()) << r.output;
    EXPECT_EQ(s["phase"], "won");
    EXPECT_EQ(s["scene"], 1);
    EXPECT_EQ(s["prefs"]["Level"], 1) << "a win stores nothing; progress moves on with the next control";
    EXPECT_EQ(s["prefs"]["LevelPref"], 1);
    EXPECT_EQ(s["levelText"], "Level 1");
    EXPECT_NEAR(s["player"]["x"].get<double>(), -1.6, 0.01);
    EXPECT_NEAR(s["player"]["z"].get<double>(), 88.0, 1.0) << "stopped with its gun at the hard finish";
    EXPECT_EQ(s["cameraPriorities"], json::array({0, 0, 11})) << "the finish line raised the finish camera";
    EXPECT_TRUE(s["gun"]["stopShooting"].get<bool>());
    EXPECT_TRUE(s["finale"].is_null()) << "the route level has no finale";

    const auto events = test::RunRunshot("--data-dir " + data.path().string() + " events");
    EXPECT_NE(events.output.find("level_started 1"), std::string::npos) << events.output;
    EXPECT_NE(events.output.find("level_completed 1"), std::string::npos) << events.output;
}

TEST(FixtureLevelTest, ABrokenLevelIsReportedEveryTimeWithItsPlaceAndStrictMakesItAnError) {
    // Its conveyor reference points nowhere: the level cannot load.
    const test::FixtureAssets assets({"broken", "route"});
    const std::string said =
        "scenes/broken.json: LevelFlow/GameManager: GameManager: coveyorPosition: no object with id "
        "'nowhere' "
        "in this file";
    for (int run = 0; run < 2; ++run) {  // every run that meets the level, not once
        SCOPED_TRACE(run);
        test::TempFolder data;
        const auto r = test::RunRunshot("--data-dir " + data.path().string() + " simulate --seconds 1", true);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(said), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("level scene 1 could not be loaded; going on to scene 2"), std::string::npos)
            << r.output;
    }
    test::TempFolder data;
    const auto played = test::RunForState(data, "simulate --seconds 1");
    EXPECT_EQ(played["scene"], 2) << "the game went on to the next level";

    test::TempFolder strict;
    const auto r =
        test::RunRunshot("--data-dir " + strict.path().string() + " --strict simulate --autoplay", true);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(said), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("runshot: scene 1 did not load; --strict ends the run"), std::string::npos)
        << r.output;
}

}  // namespace
}  // namespace rs
