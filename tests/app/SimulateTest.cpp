// The game as a whole, through the runshot command: fresh progress, scripted input, shipped levels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "support/FixtureAssets.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;
using test::FreshDataDir;
using test::RunRunshot;
using test::WriteFile;

json Simulate(const std::filesystem::path& data, const std::string& args) {
    return test::RunForState(data, "simulate " + args);
}

TEST(SimulateTest, TheGunFiresAtItsFireRate) {
    // One cylinder: one shot per cycle of 1.15 s at fire rate 1 (plus a frame while the gun holds
    // its first-cycle pause), shorter as bought fire-rate upgrades raise the rate. On a level of
    // the tests' own without doors, so that nothing on the way changes the rate.
    const test::FixtureAssets assets({"route"});
    struct Case {
        int rateUpgrades;
        double fireRate;
    };
    for (const Case c : {Case{0, 1.0}, Case{50, 1.5}, Case{100, 2.0}}) {
        const auto data = FreshDataDir("rate" + std::to_string(c.rateUpgrades));
        const std::string script = WriteFile(data, "start.json", R"([{"t": 0.5, "tap": "start"}])");
        const json s = Simulate(data, "--script " + script + " --seconds 10.5 --set-int RateUpgradedAmount=" +
                                          std::to_string(c.rateUpgrades));
        EXPECT_NEAR(s["gun"]["fireRate"].get<double>(), c.fireRate, 1e-4);
        // Ten seconds of running; each of a cycle's waits (and the pause) ends on a whole 1/60 s frame.
        const int shots = s["gun"]["shots"].get<int>();
        const double cycle = 1.15 / c.fireRate;
        EXPECT_LE(shots, std::floor(10.0 / cycle) + 1) << "fire rate " << c.fireRate;
        EXPECT_GE(shots, std::floor(10.0 / (cycle + 4.0 / 60.0))) << "fire rate " << c.fireRate;
        EXPECT_EQ(s["gun"]["cylinders"].size(), 1u);
    }
}

TEST(SimulateTest, TheAutoplayerPlaysLevelsInOrder) {
    const auto data = FreshDataDir("autoplay");
    const json s = Simulate(data, "--autoplay --levels 3 --seed 7");
    ASSERT_EQ(s["levels"].size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s["levels"][i]["phase"], "won");
        EXPECT_EQ(s["levels"][i]["scene"], i + 1);
        EXPECT_EQ(s["levels"][i]["level"], i + 1);
        EXPECT_GT(s["levels"][i]["shots"].get<int>(), 10);
    }
    // After the third level the bot goes on: the run ends on the fourth level's start screen.
    EXPECT_EQ(s["prefs"]["LevelPref"], 4);
    EXPECT_EQ(s["prefs"]["Level"], 4);
    EXPECT_EQ(s["scene"], 4);
    EXPECT_EQ(s["phase"], "waiting");
    EXPECT_EQ(s["prefs"]["StartPower"], 1.0 + 0.5 * s["prefs"].value("PowerLevel", 0))
        << "the first gun stores 1; each bullet-power purchase on a start screen adds 0.5";
}

// The table of an autoplayed run goes to a file a spreadsheet opens (CSV), or to JSON, holding what
// the state says of each level.
TEST(SimulateTest, TheLevelTableIsWrittenAsCsvOrAsJson) {
    const auto data = FreshDataDir("table");
    const std::string csv = (data / "levels.csv").string(), js = (data / "levels.json").string();
    const json s = Simulate(data, "--autoplay --levels 2 --seed 7 --table-out " + csv);
    const std::string text = test::TempFolder::Read(csv);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 3u) << text;
    EXPECT_EQ(
        lines[0],
        "level,scene,seconds,shots,coinsEarned,coins,bought,doorsTaken,cylinders,finaleRow,highScore,phase");
    const json& first = s["levels"][0];
    char expected[160];
    std::snprintf(expected, sizeof expected, "1,1,%g,%d,%g,%g,%d,%d,%d,%d,%d,won",
                  first["seconds"].get<double>(), first["shots"].get<int>(),
                  first["coinsEarned"].get<double>(), first["coins"].get<double>(),
                  first["bought"].get<int>(), first["doorsTaken"].get<int>(), first["cylinders"].get<int>(),
                  first["finaleRow"].get<int>(), first["highScore"].get<int>());
    EXPECT_EQ(lines[1], expected);

    const auto again = FreshDataDir("table-json");
    const json t = Simulate(again, "--autoplay --levels 2 --seed 7 --table-out " + js);
    EXPECT_EQ(json::parse(test::TempFolder::Read(js)), t["levels"]);
    EXPECT_EQ(t["levels"], s["levels"]) << "the same seed plays the same levels";
    EXPECT_NE(RunRunshot("--data-dir " + data.string() + " simulate --seconds 1 --table-out " +
                         (data / "no" / "t.csv").string())
                  .exitCode,
              0);
}

TEST(SimulateTest, TheAutoplayerSteersAsAskedAndPlaysAlikeOtherwise) {
    // The idle player never touches the screen: the runner keeps the middle it started in. The
    // wanderer drags blind, on its own random numbers: another seed, another run. Each wins the
    // level on its own start and next taps.
    const auto idleData = FreshDataDir("idle"), oneData = FreshDataDir("wander1"),
               twoData = FreshDataDir("wander2");
    const json idle = Simulate(idleData, "--autoplay --player idle --seed 1");
    ASSERT_EQ(idle["levels"].size(), 1u);
    EXPECT_EQ(idle["levels"][0]["phase"], "won");
    EXPECT_EQ(idle["player"]["x"], 0.0);
    const json one = Simulate(oneData, "--autoplay --player wander --seed 1");
    const json two = Simulate(twoData, "--autoplay --player wander --seed 2");
    EXPECT_EQ(one["levels"][0]["phase"], "won");
    EXPECT_EQ(two["levels"][0]["phase"], "won");
    EXPECT_NE(one["player"]["x"], idle["player"]["x"]);
    EXPECT_NE(one["player"], two["player"]);
    const auto data = FreshDataDir("noplayer");
    EXPECT_NE(RunRunshot("--data-dir " + data.string() + " simulate --player idle").exitCode, 0)
        << "a player style steers the autoplayer only";
    EXPECT_NE(RunRunshot("--data-dir " + data.string() + " simulate --autoplay --player fly").exitCode, 0);
}

TEST(SimulateTest, StoredProgressIsWhereTheGameGoesOn) {
    const auto data = FreshDataDir("resume");
    const json s =
        Simulate(data, "--seconds 1 --set-int Level=12 --set-int LevelPref=4 --set-float Coin=12.6");
    EXPECT_EQ(s["scene"], 4);
    EXPECT_EQ(s["phase"], "waiting");
    EXPECT_EQ(s["levelText"], "Level 12");
    EXPECT_EQ(s["coinText"], "13");
    EXPECT_EQ(s["cameraPriorities"], json::array({11, 0, 0}));
}

TEST(SimulateTest, BadArgumentsAndScriptsAreRefusedClearly) {
    const auto data = FreshDataDir("bad");
    const std::string broken = WriteFile(data, "broken.json", R"([{"t": 1, "wave": true}])");
    EXPECT_EQ(RunRunshot("--data-dir " + data.string() + " simulate --script " + broken).exitCode, 2);
    EXPECT_EQ(RunRunshot("--data-dir " + data.string() + " simulate --set-int Level").exitCode, 2);
    EXPECT_EQ(RunRunshot("--data-dir " + data.string() + " simulate --set-float Coin=lots").exitCode, 2);
    // play and screenshot read stored values the same way, and refuse a bad one before a window opens.
    for (const char* command : {"simulate", "play", "screenshot"}) {
        EXPECT_EQ(
            RunRunshot("--data-dir " + data.string() + " " + command + " --set-int Level=12abc").exitCode, 2)
            << command;
        EXPECT_EQ(RunRunshot("--data-dir " + data.string() + " " + command + " --set-float Coin=").exitCode,
                  2)
            << command;
    }
}

TEST(ShippedLevelsTest, EverySceneOfTheGameIsSound) {
    const auto r = RunRunshot("validate");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
}  // namespace rs
