// The mini game in a whole level, through the runshot command: the player bot shoots the block on
// level 1, its parts ride the conveyor into the mini game, and the cases join the gun.
#include <gtest/gtest.h>

#include "support/FixtureAssets.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;

json Simulate(const std::filesystem::path& data, const std::string& args) {
    const auto r = test::RunRunshot("--data-dir " + data.string() + " simulate --autoplay " + args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const json state = json::parse(r.output, nullptr, false);
    EXPECT_FALSE(state.is_discarded()) << r.output;
    return state;
}

TEST(MiniGameSimulateTest, ShootingTheBlockFillsTheMiniGameAndEnteringItAddsCylinders) {
    const auto data = test::FreshDataDir("minigame");
    // Before the mini game: the block has lost layers, its parts are collected, cases stand.
    const json before = Simulate(data, "--seconds 36");
    ASSERT_EQ(before["blocks"].size(), 1u);
    const json& block = before["blocks"][0];
    EXPECT_GE(block["currentLayer"].get<int>(), 1);
    EXPECT_EQ(block["layers"], 2);
    EXPECT_EQ(block["layerPowers"].size(), 2u);
    EXPECT_LE(block["layerPowers"][0].get<double>(), 0.0);
    const json& mg = before["miniGame"];
    ASSERT_TRUE(mg.is_object());
    EXPECT_GT(mg["currentPower"].get<double>(), 0.0);
    EXPECT_GE(mg["currentLevelNumber"].get<int>(), 1);
    EXPECT_EQ(mg["cases"].size(), mg["currentLevelNumber"].get<std::size_t>());
    EXPECT_FALSE(mg["entered"].get<bool>());
    EXPECT_EQ(before["gun"]["cylinders"].size(), 1u);

    // The whole level: the bot shoots the cases and runs into the mini game.
    const auto fresh = test::FreshDataDir("minigame-whole");
    const json after = Simulate(fresh, "");
    const json& entered = after["miniGame"];
    ASSERT_TRUE(entered.is_object());
    EXPECT_TRUE(entered["entered"].get<bool>());
    const json& cylinders = after["gun"]["cylinders"];
    EXPECT_EQ(cylinders.size(), 1u + entered["currentLevelNumber"].get<std::size_t>());
    double shotInto = 0;
    for (std::size_t i = 1; i < cylinders.size(); ++i)
        for (const json& power : cylinders[i]) shotInto += power.get<double>() - 1.0;
    EXPECT_GT(shotInto, 0.0) << "the bot powered the cases before it took them";
}

TEST(MiniGameSimulateTest, EveryMiniGameOfALevelIsReportedInTheOrderTheRunnerMeetsThem) {
    // Level 7 has two; "miniGame" is the first of them.
    const auto data = test::FreshDataDir("two-minigames");
    const json s = Simulate(data, "--seconds 1 --set-int Level=7 --set-int LevelPref=7");
    ASSERT_EQ(s["scene"], 7);
    const json& games = s["miniGames"];
    ASSERT_EQ(games.size(), 2u);
    EXPECT_LT(games[0]["z"].get<double>(), games[1]["z"].get<double>());
    EXPECT_EQ(s["miniGame"], games[0]);
}

TEST(MiniGameSimulateTest, ALevelWithoutAMiniGameSaysSo) {
    // Every shipped level has one: a level of the tests' own without.
    const test::FixtureAssets assets({"route"});
    const auto data = test::FreshDataDir("no-minigame");
    const json s = Simulate(data, "--seconds 1 --set-int Level=2");
    EXPECT_TRUE(s["miniGame"].is_null());
    EXPECT_TRUE(s["miniGames"].empty());
    EXPECT_TRUE(s["blocks"].empty());
}

}  // namespace
}  // namespace rs
