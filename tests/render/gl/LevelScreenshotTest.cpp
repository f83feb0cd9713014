// Level 1 as `runshot screenshot` draws it under a virtual X server, on two window shapes: the
// track, the runner and its gun where the run view puts them, and the in-run screen's texts pinned
// to the top corners. Runs in render_gl_tests (the window build); needs xvfb-run, which the setup
// script installs.
#include <gtest/gtest.h>
#ifdef RUNSHOT_HAS_WINDOW
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/RunCommand.h"

namespace rs {
namespace {

struct Rgb {
    int r, g, b;
};

class Png {
  public:
    explicit Png(const std::string& path) { data_ = stbi_load(path.c_str(), &w_, &h_, &n_, 3); }
    ~Png() { stbi_image_free(data_); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    bool Loaded() const { return data_ != nullptr; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    // Mean of a 5 x 5 patch; x, y from the top-left.
    Rgb At(int x, int y) const {
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const unsigned char* p = Pixel(x + dx, y + dy);
                r += p[0];
                g += p[1];
                b += p[2];
                ++n;
            }
        return {r / n, g / n, b / n};
    }
    // Pixels of a rectangle that pass a test.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = Pixel(x, y);
                n += test(Rgb{p[0], p[1], p[2]});
            }
        return n;
    }
    std::size_t DistinctColors() const {
        std::set<int> seen;
        for (int i = 0; i < w_ * h_; i += 7) {
            const unsigned char* p = data_ + i * 3;
            seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
        return seen.size();
    }

  private:
    const unsigned char* Pixel(int x, int y) const {
        const int px = std::clamp(x, 0, w_ - 1), py = std::clamp(y, 0, h_ - 1);
        return data_ + (py * w_ + px) * 3;
    }
    unsigned char* data_ = nullptr;
    int w_ = 0, h_ = 0, n_ = 0;
};

std::string Describe(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool White(const Rgb& c) {
    return c.r > 235 && c.g > 235 && c.b > 235;
}
bool Dark(const Rgb& c) {
    return c.r < 110 && c.g < 110 && c.b < 140;
}

// Runs the screenshot command under Xvfb; answers its summary (null when it failed).
nlohmann::json Screenshot(const std::string& args, const std::string& out) {
    std::remove(out.c_str());
    const auto r = test::RunRunshot("screenshot " + args + " --out '" + out + "'");
    EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.output;
    return nlohmann::json::parse(r.output, nullptr, false);
}

class LevelScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        script_ = test::WriteFile(folder_, "start.json", R"([{"t": 0.5, "tap": "start"}])");
    }
    std::string Out(const std::string& name) const { return (folder_ / name).string(); }

    const test::TempFolder folder_ = test::FreshDataDir("screenshot");  // removed with the test
    std::string script_;
};

TEST_F(LevelScreenshotTest, LevelOneShowsTheTrackTheRunnerItsGunAndTheTopBarInItsCorners) {
    for (const int width : {540, 432}) {  // 9:16 and 9:20
        SCOPED_TRACE("width " + std::to_string(width));
        const int h = 960;
        const std::string out = Out("level1-" + std::to_string(width) + ".png");
        const nlohmann::json summary =
            Screenshot("--scene 1 --frames 90 --script '" + script_ + "' --width " + std::to_string(width) +
                           " --height " + std::to_string(h),
                       out);
        ASSERT_FALSE(summary.is_discarded());
        EXPECT_EQ(summary["scene"], 1);
        EXPECT_EQ(summary["samples"], 4) << "multisampled unless told otherwise";
        Png png(out);
        ASSERT_TRUE(png.Loaded()) << out;
        ASSERT_EQ(png.Width(), width);
        ASSERT_EQ(png.Height(), h);
        EXPECT_GT(png.DistinctColors(), 200u) << "a flat or blank image";
        // The world: the run view has the same vertical field on both shapes, so it is the same
        // number of pixels from the middle of the image.
        const int mid = width / 2;
        struct Probe {
            const char* what;
            int x, y;
            bool (*ok)(const Rgb&);
        } probes[] = {
            {"sky", mid, 160, [](const Rgb& c) { return c.b > 230 && c.b > c.r; }},  // below the progress bar
            {"pale track deck", mid - 150, 880, White},
            {"blue runner", mid, 780, [](const Rgb& c) { return c.b > 180 && c.r < 100; }},
            {"the gun's slate drum", mid, 680,
             [](const Rgb& c) { return c.b > c.r + 30 && c.r > 60 && c.r < 140; }},
            {"the gun's golden cylinders", mid - 15, 640,
             [](const Rgb& c) { return c.r > 180 && c.g > 130 && c.b < 120; }},
        };
        for (const auto& p : probes) {
            const Rgb c = png.At(p.x, p.y);
            EXPECT_TRUE(p.ok(c)) << p.what << " at (" << p.x << ", " << p.y << ") is " << Describe(c);
        }
        // The screen, in reference units from the corners it is pinned to (k pixels each).
        const float k = std::min(width / 1080.0f, h / 1920.0f);
        auto px = [k](float units) { return static_cast<int>(units * k); };
        const Rgb coin = png.At(width - px(322), px(90));
        EXPECT_TRUE(coin.r > 200 && coin.g > 160 && coin.b < 120) << "the coin icon is " << Describe(coin);
        const int area = px(280) * px(80);
        EXPECT_GT(png.Count(px(50), px(50), px(330), px(130), White), area / 12) << "\"Level 1\" fill";
        EXPECT_GT(png.Count(px(50), px(50), px(330), px(130), Dark), area / 40) << "\"Level 1\" outline";
        EXPECT_GT(png.Count(width - px(270), px(60), width - px(170), px(120), White), px(20) * px(20))
            << "the balance \"0\"";
    }
}

// With --dev the development overlay draws over the level: its panel in the top left corner, and
// the outlines of the colliders; without --dev the option is refused.
TEST_F(LevelScreenshotTest, TheDevelopmentOverlayDrawsOverTheLevelOnlyWithDev) {
    const std::string plain = Out("plain.png"), over = Out("overlay.png");
    // The runner running, its collider in view below the panel.
    const std::string args = "--scene 1 --frames 240 --samples 0 --width 720 --height 1280 --autoplay";
    ASSERT_TRUE(Screenshot(args, plain).is_object());
    const auto r = test::RunRunshot("--dev screenshot " + args + " --overlay --out '" + over + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Png a(plain), b(over);
    ASSERT_TRUE(a.Loaded() && b.Loaded());
    // The panel: dark, half see-through, over the sky and the start screen.
    const int darkA = a.Count(12, 12, 300, 300, Dark), darkB = b.Count(12, 12, 300, 300, Dark);
    EXPECT_GT(darkB, 40000) << "most of the corner is the panel";
    EXPECT_GT(darkB, darkA * 3);
    // The outlines: the overlay's light blue of solid colliders (the runner's), a colour of nothing
    // on level 1 below the panel.
    const auto solidBlue = [](const Rgb& c) { return c.b > 235 && c.g > 190 && c.b - c.r > 60; };
    EXPECT_GT(b.Count(0, 880, b.Width(), b.Height(), solidBlue),
              a.Count(0, 880, a.Width(), a.Height(), solidBlue) + 100);

    const auto refused =
        test::RunRunshot("screenshot --scene 1 --frames 1 --overlay --out '" + Out("no.png") + "'", true);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("needs --dev"), std::string::npos) << refused.output;
}

TEST_F(LevelScreenshotTest, TheSceneAskedForIsTheSceneDrawn) {
    // On fresh progress the game manager would go on to level 1; the screenshot shows scene 2.
    const nlohmann::json summary = Screenshot("--scene 2 --frames 2 --samples 0", Out("scene2.png"));
    ASSERT_FALSE(summary.is_discarded());
    EXPECT_EQ(summary["scene"], 2);
    EXPECT_EQ(summary["samples"], 0);
}

}  // namespace
}  // namespace rs
#endif
