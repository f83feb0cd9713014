// Scripts that say what the run starts from (a recording of `runshot play --record`): the seed, the
// stored progress, the first scene and the window's size come with the inputs, frame by frame.
// (The window side, a real recorded run, is tests/app/window_replay_test.sh.)
#include <gtest/gtest.h>

#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;
using test::FreshDataDir;
using test::RunRunshot;
using test::WriteFile;

// Level 3 of the stored progress on scene 2, started by a tap on the control at the bottom of a
// 540 x 960 window, then a drag of a tenth of the screen to the right, held a while.
constexpr const char* kRecording = R"({
  "seed": 5, "scene": 0, "screen": [540, 960], "frames": 240,
  "prefs": {"Level": 3, "LevelPref": 2, "Coin": 12.5},
  "events": [
    {"frame": 20, "pointer": "down", "x": 0.5, "y": 0.12},
    {"frame": 21, "pointer": "up", "x": 0.5, "y": 0.12},
    {"frame": 60, "pointer": "down", "x": 0.5, "y": 0.5},
    {"frame": 61, "pointer": "held", "x": 0.55, "y": 0.5},
    {"frame": 62, "pointer": "held", "x": 0.6, "y": 0.5},
    {"frame": 90, "pointer": "up", "x": 0.6, "y": 0.5}
  ]
})";

json Parse(const test::CommandResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const json s = json::parse(r.output, nullptr, false);
    EXPECT_FALSE(s.is_discarded()) << r.output;
    return s;
}

TEST(ReplayTest, ARecordingPlaysBackFromItsOwnProgressAndLeavesThePlayersAlone) {
    const auto home = FreshDataDir("replay-home");
    const std::string file = WriteFile(home, "run.json", kRecording);
    // No --data-dir: the player's own folder (XDG_DATA_HOME) must stay as it was.
    const json s =
        Parse(RunRunshot("simulate --replay " + file, false, "XDG_DATA_HOME=" + home.path().string()));
    EXPECT_EQ(s["scene"], 2) << "the boot scene went on to the recorded progress";
    EXPECT_EQ(s["levelText"], "Level 3");
    EXPECT_EQ(s["coinText"], "13");
    EXPECT_EQ(s["phase"], "running") << "the press and release over the start control";
    EXPECT_NEAR(s["player"]["x"].get<double>(), 0.5, 1e-3) << "a tenth of the screen at sensitivity 5";
    EXPECT_DOUBLE_EQ(s["seconds"].get<double>(), 4.0) << "exactly the recorded 240 frames";
    EXPECT_FALSE(std::filesystem::exists(home.path() / "runshot"))
        << "nothing written to the player's folder";

    // The same file as a --script: its seed and progress apply, it runs as long as scripts do.
    const auto data = FreshDataDir("replay-script");
    const json asScript =
        Parse(RunRunshot("--data-dir " + data.path().string() + " simulate --seconds 4 --script " + file));
    EXPECT_EQ(asScript["levelText"], "Level 3");
    EXPECT_EQ(asScript["player"], s["player"]);
}

TEST(ReplayTest, BrokenRecordingsAreRefusedWithTheReason) {
    const auto data = FreshDataDir("replay-bad");
    const char* broken[] = {
        R"({"seed": 1})",                                              // no inputs
        R"({"prefs": [1, 2], "events": []})",                          // progress not an object
        R"({"prefs": {"Coin": "lots"}, "events": []})",                // not a number
        R"({"prefs": {"Level": 99999999999}, "events": []})",          // no int holds it
        R"({"seed": -4, "events": []})",                               // no such seed
        R"({"events": [{"frame": -1, "key": "N"}]})",                  // before the first frame
        R"({"events": [{"frame": 3, "pointer": "down", "x": 0.5}]})",  // half a position
        R"({"events": [{"frame": 3, "pointer": "twist", "x": 0, "y": 0}]})",
        R"({"screen": [0, 960], "events": []})",
        R"({"events": [{"frame": 3, "app": "nap"}]})",  // no such thing happens to an app
        R"({"dev": "yes", "events": []})",
        "7",
    };
    for (const char* text : broken) {
        const std::string file = WriteFile(data, "broken.json", text);
        EXPECT_EQ(RunRunshot("--data-dir " + data.path().string() + " simulate --replay " + file).exitCode, 2)
            << text;
    }
    const std::string ok = WriteFile(data, "ok.json", kRecording);
    EXPECT_NE(RunRunshot("simulate --replay " + ok + " --autoplay").exitCode, 0)
        << "a replay plays by itself";
}

TEST(ReplayTest, WhatHappenedToTheAppAndTheDevelopmentKeysPlayBackAsTheWindowMetThem) {
    const auto home = FreshDataDir("replay-app");
    const auto replay = [&](bool dev, const json& more) {
        json recording = json::parse(kRecording);
        recording["dev"] = dev;
        for (const json& e : more) recording["events"].push_back(e);
        const std::string file = WriteFile(home, "run.json", recording.dump());
        return Parse(RunRunshot("simulate --replay " + file, false, "XDG_DATA_HOME=" + home.path().string()));
    };
    const json lost = json::parse(R"([{"frame": 100, "key": "G"}, {"frame": 120, "app": "focus-lost"},
                                      {"frame": 121, "app": "focus-gained"}])");
    const json player = replay(false, lost);
    EXPECT_TRUE(player["paused"]) << "losing focus paused the running level, and it stays paused on return";
    EXPECT_EQ(player["gun"]["cylinders"].size(), 1u) << "G is no cheat in a player's recording";
    const json paused = replay(true, lost);
    EXPECT_EQ(paused["gun"]["cylinders"].size(), 2u) << "a recording made with --dev: G added a cylinder";
    EXPECT_EQ(paused["player"], player["player"]) << "the runner stopped where focus was lost";

    json back = lost;
    back.push_back(json::parse(R"({"frame": 150, "app": "back"})"));  // the back key on the pause screen
    const json resumed = replay(true, back);
    EXPECT_FALSE(resumed["paused"]);
    EXPECT_EQ(resumed["phase"], "running");
    EXPECT_GT(resumed["player"]["z"].get<double>(), paused["player"]["z"].get<double>());
}

}  // namespace
}  // namespace rs
