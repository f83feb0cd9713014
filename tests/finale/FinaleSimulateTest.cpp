// The finale through the runshot command: an autoplayed level ends at a finale barrel and stores
// its row; the state reports the rows, the track barrels and the collectables.
#include <gtest/gtest.h>

#include "support/FixtureAssets.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;
using test::FreshDataDir;

json Simulate(const std::filesystem::path& data, const std::string& args) {
    return test::RunForState(data, args);
}

TEST(FinaleSimulateTest, AnAutoplayedLevelEndsAtAFinaleBarrelAndStoresItsRow) {
    const auto data = FreshDataDir("finale");
    const json s = Simulate(data, "simulate --autoplay --seed 3");
    ASSERT_EQ(s["phase"], "won");
    const json& finale = s["finale"];
    ASSERT_TRUE(finale.is_object()) << s.dump();
    const int row = finale["stoppedRow"].get<int>();
    EXPECT_GE(row, 1) << "a fresh gun breaks the first row";
    EXPECT_EQ(s["prefs"]["HighScore"], row);
    EXPECT_EQ(s["levels"][0]["finaleRow"], row);
    // The runner stands at the barrel that stopped it: unbroken, and the one before it broken.
    const json& rows = finale["rows"];
    ASSERT_GE(rows.size(), static_cast<std::size_t>(row + 1));
    const double x = s["player"]["x"].get<double>();
    const int column = x < -0.8 ? 0 : (x > 0.8 ? 2 : 1);
    for (const json& r : rows) EXPECT_EQ(r.size(), 3u);
    EXPECT_GT(rows[row][column].get<double>(), 0.0);
    EXPECT_LE(rows[row - 1][column].get<double>(), 0.0);
    EXPECT_TRUE(s["gun"]["stopShooting"].get<bool>());

    // The next run stops no higher than the stored row: nothing is stored again. With no coins left
    // to shop with, its gun is the first run's.
    const json again =
        Simulate(data, "simulate --autoplay --seed 3 --set-int HighScore=11 --set-float Coin=0");
    EXPECT_EQ(again["prefs"]["HighScore"], 11);
    EXPECT_EQ(again["finale"]["stoppedRow"], row);
}

TEST(FinaleSimulateTest, AStrongerGunStopsInAHigherRow) {
    const auto data = FreshDataDir("strong");
    const json s = Simulate(data, "simulate --autoplay --seed 3 --set-float StartPower=10");
    EXPECT_GE(s["finale"]["stoppedRow"].get<int>(), 4);
}

TEST(FinaleSimulateTest, TheStateListsTrackBarrelsAndCollectables) {
    const auto data = FreshDataDir("level4");
    const json s = Simulate(data, "simulate --seconds 1 --set-int LevelPref=4");
    ASSERT_EQ(s["scene"], 4);
    ASSERT_FALSE(s["trackBarrels"].empty());
    for (const json& b : s["trackBarrels"]) {
        EXPECT_GT(b["power"].get<double>(), 0.0);
        EXPECT_LE(std::abs(b["x"].get<double>()), 1.6);
    }
    ASSERT_EQ(s["collectables"].size() % 3, 0u);
    ASSERT_FALSE(s["collectables"].empty());
    for (const json& c : s["collectables"]) EXPECT_EQ(c["stage"], 0);
    EXPECT_EQ(s["finale"]["stoppedRow"], nullptr);
    ASSERT_FALSE(s["finale"]["rows"].empty());
    EXPECT_GT(s["finale"]["rows"][1][0].get<double>(), s["finale"]["rows"][0][0].get<double>());
}

TEST(FinaleSimulateTest, ShotsTakeACollectableThroughItsStagesAndTheRunnerTakesTheCoinsItDrops) {
    // The gems level: a row of three collectables of power 12 ahead of a slow runner with six
    // cylinders; only the middle one is in the line of fire.
    const test::FixtureAssets assets({"gems"});
    const auto data = FreshDataDir("gems");
    test::WriteFile(data, "slow.json", R"({"Speed": 0.5})");
    const std::string script = test::WriteFile(data, "six.json", R"([{"t": 0.3, "tap": "start"},
        {"t": 0.4, "key": "G"}, {"t": 0.45, "key": "G"}, {"t": 0.5, "key": "G"}, {"t": 0.55, "key": "G"},
        {"t": 0.6, "key": "G"}])");
    const std::string run = "--dev --tuning " + (data / "slow.json").string() + " simulate --script " +
                            script + " --set-float IncomeMultiplier=1 --seconds ";
    const json early = Simulate(data, run + "2");
    EXPECT_EQ(early["collectables"][1]["stage"], 2);
    EXPECT_EQ(early["collectables"][0]["stage"], 0);
    const json late = Simulate(data, run + "24");
    EXPECT_EQ(late["collectables"][1]["stage"], 3);
    EXPECT_LE(late["collectables"][1]["power"].get<double>(), 0.0);
    EXPECT_EQ(late["collectables"][2]["power"], 12.0);
    EXPECT_GT(late["player"]["z"].get<double>(), 10.5) << "the runner has passed the gem's place";
    EXPECT_EQ(late["prefs"]["Coin"], 30.0) << "and taken its three coins, 10 each";
}

}  // namespace
}  // namespace rs
