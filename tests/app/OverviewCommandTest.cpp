// runshot overview draws every shipped level whole, with what the level holds: the same doors,
// gates, blocks and finale barrels the game sets up when the level loads.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "support/FixtureAssets.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;

json Overview(const std::filesystem::path& out, const std::string& args, int expectedExit = 0) {
    const auto r = test::RunRunshot("overview --out " + out.string() + " " + args);
    EXPECT_EQ(r.exitCode, expectedExit) << r.output;
    return json::parse(r.output, nullptr, false);
}

// The picture is there, of the size it says, and shows the colour of a coin on the track only
// where there are coins.
void ExpectPicture(const std::filesystem::path& file, const json& summary) {
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << file;
    EXPECT_EQ(w, summary["width"]);
    EXPECT_EQ(h, summary["height"]);
    int gold = 0;
    for (int i = 96 * w; i < w * h; ++i) {  // below the title and its legend
        const unsigned char* p = pixels + i * 4;
        gold += p[0] == 0xff && p[1] == 0xc8 && p[2] == 0x28;
    }
    stbi_image_free(pixels);
    EXPECT_EQ(gold > 0, summary["coins"].get<int>() > 0) << file;
}

TEST(OverviewCommandTest, EveryShippedLevelIsDrawnWithWhatItHolds) {
    const auto dir = test::FreshDataDir("overview");
    const json list = json::parse(test::TempFolder::Read(RUNSHOT_SOURCE_DIR "/assets/scenes.json"));
    const int scenes = static_cast<int>(list["scenes"].size());
    ASSERT_GT(scenes, 1);
    for (int scene = 1; scene < scenes; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        const auto png = dir / ("level" + std::to_string(scene) + ".png");
        const json drawn = Overview(png, "--scene " + std::to_string(scene));
        ASSERT_TRUE(drawn.is_object());
        const auto data = test::FreshDataDir("overview-state");
        const json state =
            test::RunForState(data, "simulate --seconds 0.1 --set-int LevelPref=" + std::to_string(scene));
        EXPECT_EQ(drawn["scene"], scene);
        EXPECT_EQ(drawn["doors"], state["doors"].size());
        EXPECT_EQ(drawn["gates"], state["gates"].size());
        EXPECT_EQ(drawn["blocks"], state["blocks"].size());
        std::size_t barrels = 0;
        for (const json& row : state["finale"]["rows"]) barrels += row.size();
        EXPECT_EQ(drawn["finaleBarrels"], barrels);
        EXPECT_EQ(drawn["trackBarrels"], state["trackBarrels"].size());
        EXPECT_EQ(drawn["collectables"], state["collectables"].size());
        EXPECT_GE(drawn["miniGames"], 1);
        EXPECT_GT(drawn["coins"], 0);
        // 1 px per 5 cm, the track cut into columns of 60 m side by side.
        EXPECT_EQ(drawn["height"], 96 + 60 * 20 + 34);
        ExpectPicture(png, drawn);
    }
}

TEST(OverviewCommandTest, ALevelOfTheTestsOwnAndBadArguments) {
    const test::FixtureAssets assets({"route"});
    const auto dir = test::FreshDataDir("overview-route");
    const json drawn = Overview(dir / "route.png", "--scene 1");
    EXPECT_EQ(drawn["obstacles"], 4);
    EXPECT_EQ(drawn["doors"], 0);
    EXPECT_EQ(drawn["coins"], 0);
    EXPECT_NEAR(drawn["metres"].get<double>(), 93.5, 0.5) << "to just beyond the end at 90 m";
    ExpectPicture(dir / "route.png", drawn);
    Overview(dir / "no.png", "--scene 9", 2);
    Overview(dir / "missing" / "no.png", "--scene 1", 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "no.png"));
}

}  // namespace
}  // namespace rs
