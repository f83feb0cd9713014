// The game through the runshot command on a level of the tests' own (tests/app/fixtures), so that
// a test may rely on where things stand: the shipped levels are edited by hand and may change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/RunCommand.h"
#include "tests/services/TempFolder.h"

namespace rs {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The shipped templates, tuning and boot scene, with the fixture levels as the play order.
class FixtureAssets {
  public:
    explicit FixtureAssets(const std::vector<std::string>& levels) {
        const fs::path shipped = RUNSHOT_SOURCE_DIR "/assets";
        const fs::path fixtures = RUNSHOT_SOURCE_DIR "/tests/app/fixtures/scenes";
        fs::create_directory_symlink(shipped / "templates", folder_ / "templates");
        fs::create_directory_symlink(shipped / "tuning", folder_ / "tuning");
        fs::create_directories(folder_ / "scenes");
        fs::create_symlink(shipped / "scenes/boot.json", folder_ / "scenes/boot.json");
        json list = {{"scenes", {"boot"}}};
        for (const std::string& level : levels) {
            fs::create_symlink(fixtures / (level + ".json"), folder_ / "scenes" / (level + ".json"));
            list["scenes"].push_back(level);
        }
        folder_.Write("scenes.json", list.dump());
        const char* old = std::getenv("RUNSHOT_ASSETS");
        if (old) old_ = old;
        hadOld_ = old != nullptr;
        setenv("RUNSHOT_ASSETS", folder_.path().c_str(), 1);
    }
    ~FixtureAssets() {
        if (hadOld_)
            setenv("RUNSHOT_ASSETS", old_.c_str(), 1);
        else
            unsetenv("RUNSHOT_ASSETS");
    }

  private:
    test::TempFolder folder_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(FixtureLevelTest, AFreshPlayerStartsSteersPastTheObstaclesAndReachesTheHardFinish) {
    const FixtureAssets assets({"route"});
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
    EXPECT_NEAR(s["player"]["z"].get<double>(), 90.0, 1.0) << "stopped at the hard finish";
    EXPECT_EQ(s["cameraPriorities"], json::array({0, 0, 11})) << "the finish line raised the finish camera";
    EXPECT_TRUE(s["gun"]["stopShooting"].get<bool>());

    const auto events = test::RunRunshot("--data-dir " + data.path().string() + " events");
    EXPECT_NE(events.output.find("level_started 1"), std::string::npos) << events.output;
    EXPECT_NE(events.output.find("level_completed 1"), std::string::npos) << events.output;
}

}  // namespace
}  // namespace rs
