// The processor-drawn picture: shapes cover what they should with smooth edges, text lands where it
// is put, and the PNG holds exactly the pixels drawn.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "platform/render/Picture.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

constexpr Rgba kBlack = Rgba::Hex(0x000000);
constexpr Rgba kRed = Rgba::Hex(0xff0000);

TEST(PictureTest, ShapesCoverTheirPixelsWithSmoothEdgesAndBlend) {
    Picture p(40, 30, kBlack);
    // The arguments are two corners, not a corner and a size: x runs from 10 to 20.5 and y from 5
    // to 15, so pixel column 20 is half covered.
    p.FillRect(10, 5, 20.5f, 15, kRed);
    EXPECT_EQ(p.At(15, 10).r, 255);  // inside
    EXPECT_EQ(p.At(9, 10).r, 0);     // outside
    EXPECT_NEAR(p.At(20, 10).r, 128, 1) << "a pixel half covered takes half the colour";
    EXPECT_EQ(p.At(15, 15).r, 0) << "the edge at 15 leaves the row below it";

    p.FillRect(0, 20, 40, 30, Rgba::Hex(0xff0000, 128));  // half see-through over black
    EXPECT_NEAR(p.At(5, 25).r, 128, 1);
    EXPECT_EQ(p.At(5, 25).a, 255);

    Picture c(21, 21, kBlack);
    // The centre 10.5 is the middle of pixel 10. Pixel (10, 3) has its middle at y 3.5, 7 away and
    // so outside the radius of 6.
    c.FillCircle(10.5f, 10.5f, 6, kRed);
    EXPECT_EQ(c.At(10, 10).r, 255);
    EXPECT_EQ(c.At(10, 3).r, 0) << "the top beyond the radius";
    EXPECT_EQ(c.At(2, 2).r, 0);
    // One pixel wide about y 0.5, the line fills row 0 exactly and leaves row 2 black.
    c.Line(0, 0.5f, 20, 0.5f, 1, kRed);
    EXPECT_GT(c.At(10, 0).r, 200);
    EXPECT_EQ(c.At(10, 2).r, 0);
    // Shapes partly or wholly off the picture draw what is on it and nothing else.
    c.FillRect(-100, -100, 1, 1, kRed);
    c.FillCircle(500, 500, 30, kRed);
    EXPECT_EQ(c.At(0, 0).r, 255);
}

TEST(PictureTest, TextIsDrawnWhereItIsPutAndThePngHoldsThePixels) {
    PictureFont font;
    std::string error;
    // The game's font, from Debian's fonts-dejavu-core (scripts/setup.sh installs it).
    ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error)) << error;
    Picture p(120, 40, kBlack);
    const float width = p.Text(font, 60, 30, "88", 24, kRed, Picture::Align::Centre);
    EXPECT_NEAR(width, Picture::TextWidth(font, "88", 24), 0.01f);
    EXPECT_GT(width, 20);
    EXPECT_LT(width, 40);
    // The bounds start inside out, so the first lit pixel replaces them all; lit guards against
    // the case where none is found.
    int lit = 0, left = 120, right = 0, top = 40, bottom = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (p.At(x, y).r > 128) {
                ++lit;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_GT(lit, 40);
    EXPECT_NEAR((left + right) / 2.0, 60, 2) << "centred on its x";
    EXPECT_LE(bottom, 30) << "standing on its baseline";
    // 0.7 of 24 is about 17 rows, so with the baseline at 30 the top should be near 13; 8 leaves
    // some slack.
    EXPECT_GE(top, 8) << "a digit is about 0.7 of the height tall";

    PictureFont none;
    EXPECT_EQ(p.Text(none, 0, 10, "no font", 12, kRed), 0) << "without a font nothing is drawn";
    EXPECT_FALSE(none.Load("/no/such/font.ttf", error));

    test::TempFolder dir;
    ASSERT_TRUE(p.WritePng(dir / "p.png", error)) << error;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file stores, which the step of 4 bytes
    // per pixel below relies on; n receives the file's own count.
    unsigned char* read = stbi_load((dir / "p.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 40);
    // Gathered into one flag so that a wrong file gives one failure, not up to 4800.
    bool same = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* px = read + (y * w + x) * 4;
            const Rgba want = p.At(x, y);
            same = same && px[0] == want.r && px[1] == want.g && px[2] == want.b && px[3] == want.a;
        }
    stbi_image_free(read);
    EXPECT_TRUE(same) << "the file holds the pixels, top row first";
    // The parent folder does not exist, and WritePng must report that as a failure.
    EXPECT_FALSE(p.WritePng(dir / "missing" / "p.png", error));
}

}  // namespace
}  // namespace rs
