// The demo scene drawn by `runshot screenshot` under a virtual X server: the image is not blank
// and known things are where they should be. Runs as the render_screenshot test (it needs Xvfb
// and the window build); elsewhere it is skipped.
#include <gtest/gtest.h>
// g++ 12 reports a false -Wrestrict inside std::string concatenation (GCC bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

struct Rgb {
    int r, g, b;
};

class Png {
  public:
    // The last argument makes stb_image deliver three bytes per pixel whatever the file holds. n_
    // receives the file's own channel count, so the pixel arithmetic below uses 3 and not n_.
    explicit Png(const std::string& path) { data_ = stbi_load(path.c_str(), &w_, &h_, &n_, 3); }
    ~Png() { stbi_image_free(data_); }
    bool Loaded() const { return data_ != nullptr; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    // Mean of a 5 x 5 patch; x, y from the top-left.
    Rgb At(int x, int y) const {
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                // Near an edge the clamp repeats border pixels, so the patch has 25 samples
                // everywhere and never reads outside the image.
                const int px = std::clamp(x + dx, 0, w_ - 1), py = std::clamp(y + dy, 0, h_ - 1);
                const unsigned char* p = data_ + (py * w_ + px) * 3;
                r += p[0];
                g += p[1];
                b += p[2];
                ++n;
            }
        return {r / n, g / n, b / n};
    }
    std::size_t DistinctColours() const {
        std::set<int> seen;
        // Every seventh pixel is enough here: about 74,000 samples for a 540 x 960 image.
        for (int i = 0; i < w_ * h_; i += 7) {
            const unsigned char* p = data_ + i * 3;
            // Keeps the top five bits of each channel, so nearly equal shades count as one colour:
            // (255, 128, 0) becomes 31, 16, 0 and the key 32256.
            seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
        return seen.size();
    }

  private:
    unsigned char* data_ = nullptr;
    int w_ = 0, h_ = 0, n_ = 0;
};

std::string Describe(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

TEST(RenderScreenshot, DemoSceneShowsTrackDoorsRunnerAndShop) {
    if (!std::getenv("RUNSHOT_SCREENSHOT_TEST"))
        GTEST_SKIP() << "runs as the render_screenshot test (needs Xvfb)";
    const std::string out = testing::TempDir() + "runshot_demo.png";
    // Removes the picture of an earlier run, which could otherwise pass the checks when the
    // command writes none.
    std::remove(out.c_str());
    // The -a option lets xvfb-run pick a free display number, and the single quotes keep paths
    // with spaces whole in the shell.
    const std::string cmd = std::string("xvfb-run -a -s '-screen 0 1080x1920x24' '") + RUNSHOT_BINARY +
                            "' screenshot --demo --scene 0 --frames 30 --width 540 --height 960 --out '" +
                            out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Png png(out);
    // Must stop the test on failure, since the pixel readers use the data without a null check.
    ASSERT_TRUE(png.Loaded()) << out;
    // The probe points below are pixel positions that hold for this size only.
    ASSERT_EQ(png.Width(), 540);
    ASSERT_EQ(png.Height(), 960);
    EXPECT_GT(png.DistinctColours(), 200u) << "a flat or blank image";

    struct Probe {
        const char* what;
        int x, y;
        bool (*ok)(const Rgb&);
    } probes[] = {
        {"pale track deck", 420, 640, [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }},
        {"sky or fog at the far end", 270, 175, [](const Rgb& c) { return c.b > 220 && c.b >= c.r; }},
        {"blue runner", 270, 745, [](const Rgb& c) { return c.b > 170 && c.r < 120; }},
        {"blue door", 150, 345, [](const Rgb& c) { return c.b > 180 && c.b > c.r + 40; }},
        {"red door", 300, 345, [](const Rgb& c) { return c.r > 200 && c.r > c.b + 40; }},
        {"red POWER button", 60, 860, [](const Rgb& c) { return c.r > 200 && c.g < 130; }},
        {"blue RATE button", 215, 895, [](const Rgb& c) { return c.b > 200 && c.r < 120; }},
        {"green RANGE button", 380, 895, [](const Rgb& c) { return c.g > 170 && c.r < 150 && c.b < 150; }},
    };
    // The level title: white glyph strokes with a dark outline around them.
    int white = 0, dark = 0;
    // Covers 180 x 50 positions. At averages a patch around each, so a position counts as white
    // only where the stroke fills nearly the whole patch.
    for (int y = 45; y < 95; ++y)
        for (int x = 180; x < 360; ++x) {
            const Rgb c = png.At(x, y);
            white += c.r > 235 && c.g > 235 && c.b > 235;
            dark += c.r < 110 && c.g < 110 && c.b < 140;
        }
    EXPECT_GT(white, 300) << "title fill";
    EXPECT_GT(dark, 100) << "title outline";
    // EXPECT rather than ASSERT, so one run reports each probe that is off, with the colour found
    // there.
    for (const auto& p : probes) {
        const Rgb c = png.At(p.x, p.y);
        EXPECT_TRUE(p.ok(c)) << p.what << " at (" << p.x << ", " << p.y << ") is " << Describe(c);
    }
}

}  // namespace
