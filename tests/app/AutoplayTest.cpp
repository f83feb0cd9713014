// A player's first ten minutes, played by the bot through the runshot command: ten levels from a
// fresh start go through the shipped levels in order and on into the random order, the same way
// every time, and each shipped level plays as it was designed (its length, the gun it leaves, the
// coins it pays, a finale row that rises with the gun, a seven-layer block that can be broken).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "game/track/CollectablePosition.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/io/SceneLoader.h"
#include "platform/services/Services.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;

struct Session {
    int exitCode = -1;
    json state;         // stdout
    std::string table;  // stderr
};

// `runshot simulate --autoplay --levels 10 --seed 1` on a fresh data folder, its state and its
// table kept apart. Strict: a shipped level that does not load fails the run.
Session PlayTenLevels(const std::string& name) {
    const test::TempFolder data(name);
    const std::string command = std::string(RUNSHOT_BINARY) + " --data-dir " + data.string() +
                                " --strict simulate --autoplay --levels 10 --seed 1 >" +
                                (data / "state.json").string() + " 2>" + (data / "table.txt").string();
    Session s;
    const int status = std::system(command.c_str());
    s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    s.state = json::parse(test::TempFolder::Read(data / "state.json"), nullptr, false);
    s.table = test::TempFolder::Read(data / "table.txt");
    return s;
}

std::vector<std::string> ShippedScenes() {
    std::vector<std::string> errors;
    std::vector<std::string> scenes = ReadSceneList(AssetPaths::FromEnvironment(), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return scenes;
}

class AutoplayTest : public testing::Test {
  protected:
    // The session is played once for the tests of the suite that a process runs.
    static const Session& First() {
        static const Session s = PlayTenLevels("autoplay-first");
        return s;
    }
    void SetUp() override {
        ASSERT_EQ(First().exitCode, 0) << First().table;
        ASSERT_FALSE(First().state.is_discarded()) << "stdout is one JSON object";
        ASSERT_EQ(First().state["levels"].size(), 10u);
    }
    static const json& Levels() { return First().state["levels"]; }
    // The levels played in scene order, before the random order.
    static std::size_t PlainOrder() { return ShippedScenes().size() - 1; }
};

TEST_F(AutoplayTest, TenLevelsFromAFreshStartGoOnIntoTheRandomOrder) {
    const std::size_t plain = PlainOrder();
    ASSERT_LT(plain, 10u) << "ten levels reach the random order";
    const std::size_t scenes = plain + 1;
    for (std::size_t i = 0; i < 10; ++i) {
        const json& level = Levels()[i];
        SCOPED_TRACE(level.dump());
        EXPECT_EQ(level["level"], i + 1);
        EXPECT_EQ(level["phase"], "won");
        EXPECT_GT(level["coinsEarned"].get<double>(), 0.0) << "every level pays";
        const std::size_t scene = level["scene"].get<std::size_t>();
        if (i < plain) {
            EXPECT_EQ(scene, i + 1) << "the shipped levels in order";
        } else if (i == plain) {
            // The first random pick: never the boot scene, the first two levels or the last.
            EXPECT_GE(scene, 3u);
            EXPECT_LE(scene, scenes - 2);
        } else {
            EXPECT_GE(scene, 2u) << "never the boot scene";
            EXPECT_NE(scene, Levels()[i - 1]["scene"].get<std::size_t>()) << "never the previous pick";
        }
    }
    // The bot went on after the tenth: the game stands on the start screen of level 11.
    const json& s = First().state;
    EXPECT_EQ(s["prefs"]["Level"], 11);
    EXPECT_EQ(s["prefs"]["LevelsFinished"], 1);
    EXPECT_EQ(s["levelText"], "Level 11");
    EXPECT_EQ(s["phase"], "waiting");
    EXPECT_NE(s["scene"], 0);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameWayTwice) {
    const Session again = PlayTenLevels("autoplay-again");
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(First().table, again.table);
    EXPECT_EQ(First().state["levels"], again.state["levels"]);
    EXPECT_EQ(First().state["prefs"], again.state["prefs"]);
    // A header and a row per level, with the level's fields.
    std::istringstream lines(First().table);
    std::string header, row;
    std::getline(lines, header);
    EXPECT_EQ(header, "scene  level  seconds  shots  coins  doors  cylinders  row  best");
    int rows = 0;
    while (std::getline(lines, row)) ++rows;
    EXPECT_EQ(rows, 10);
    std::istringstream firstRow(First().table.substr(header.size() + 1));
    int scene = 0, level = 0, shots = 0, coins = 0, doors = 0, cylinders = 0;
    double seconds = 0;
    firstRow >> scene >> level >> seconds >> shots >> coins >> doors >> cylinders;
    const json& l = Levels()[0];
    EXPECT_EQ(scene, l["scene"]);
    EXPECT_EQ(level, 1);
    EXPECT_DOUBLE_EQ(seconds, l["seconds"].get<double>());
    EXPECT_EQ(shots, l["shots"]);
    EXPECT_EQ(coins, l["coinsEarned"].get<double>());
    EXPECT_EQ(doors, l["doorsTaken"]);
    EXPECT_EQ(cylinders, l["cylinders"]);
}

// What the levels were balanced for: a player who shoots the good doors and gates and plays the
// mini game (the bot) spends 60 to 90 s on each, ends it with 3 to 6 cylinders, reaches a finale
// row at least as high as the level before (and well higher by the last), and earns on each the
// coins of one or two shop upgrades for the next start screen.
TEST_F(AutoplayTest, EachShippedLevelPlaysAsDesigned) {
    const std::size_t plain = PlainOrder();
    int previousRow = -1;
    for (std::size_t i = 0; i < plain; ++i) {
        const json& level = Levels()[i];
        SCOPED_TRACE(level.dump());
        const double seconds = level["seconds"].get<double>();
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 90.0);
        EXPECT_GE(level["cylinders"].get<int>(), 3);
        EXPECT_LE(level["cylinders"].get<int>(), 6);
        EXPECT_GE(level["doorsTaken"].get<int>(), 1);
        ASSERT_TRUE(level["finaleRow"].is_number()) << "stopped by a barrel, not the end of the track";
        const int row = level["finaleRow"].get<int>();
        EXPECT_GE(row, previousRow) << "the finale row rises with the gun";
        previousRow = row;
        if (i > 0) {
            EXPECT_GE(level["bought"].get<int>(), 1) << "the coins of the level before pay an upgrade";
            EXPECT_LE(level["bought"].get<int>(), 2) << "and no more than two";
        }
    }
    EXPECT_GE(previousRow, Levels()[0]["finaleRow"].get<int>() + 5);
}

// The seven-layer block falls to the gun its level's doors and gates upgrade, with nothing bought:
// the level played on fresh progress.
TEST(SevenLayerBlockTest, FallsToTheGunItsLevelUpgrades) {
    Services::InstallInMemory();
    const AssetPaths paths = AssetPaths::FromEnvironment();
    const std::vector<std::string> scenes = ShippedScenes();
    int found = 0;
    for (std::size_t index = 1; index < scenes.size(); ++index) {
        Scene scene(scenes[index], -1);
        scene.BlockWaking();
        ASSERT_TRUE(LoadSceneFile(paths.SceneFile(scenes[index]), scene, paths).ok);
        bool seven = false;
        for (const CollectablePosition* b : scene.FindObjectsOfType<CollectablePosition>(true))
            seven = seven || b->collectableLength == 7;
        if (!seven) continue;
        SCOPED_TRACE(scenes[index]);
        ++found;
        const auto data = test::FreshDataDir("seven");
        const std::string n = std::to_string(index);
        const json s = test::RunForState(
            data, "--strict simulate --autoplay --seed 1 --set-int LevelPref=" + n + " --set-int Level=" + n);
        bool broken = false;
        for (const json& b : s["blocks"])
            broken = broken || (b["layers"] == 7 && b["currentLayer"] == 7 && b["finished"] == true);
        EXPECT_TRUE(broken) << s["blocks"];
        EXPECT_TRUE(s["gun"]["spreadShot"].get<bool>()) << "its last layer gave the spread shot";
    }
    EXPECT_GE(found, 1);
}

}  // namespace
}  // namespace rs
