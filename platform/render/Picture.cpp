/*
 * Draws shapes and text into an RGBA pixel buffer on the CPU and saves it as a PNG. The filled and
 * stroked shapes work out how much of each pixel they cover and pass that through Cover to Blend,
 * which mixes the colour in; StrokeRect is built from FillRect, and glyph bitmaps go to Blend
 * directly. Coordinates are in pixels with y down, and pixel (x, y) has its centre at (x + 0.5, y
 * + 0.5). Drawing is clipped to the picture, and later calls lie over earlier ones. A PictureFont
 * must be loaded before text shows; without one the text calls draw nothing and answer 0.
 */
#include "platform/render/Picture.h"

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/io/AssetFiles.h"
#include "platform/io/AssetPaths.h"

namespace rs {
namespace {

constexpr std::uintmax_t kMaxFontBytes = 32u << 20;

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// How far the pen moves past character i of the text: its advance and its kerning with the next.
float PenAdvance(const stbtt_fontinfo& info, std::string_view text, std::size_t i, float scale) {
    // Each byte is one code point from 0 to 255; going through unsigned char keeps bytes above 127
    // from turning negative.
    const int c = static_cast<unsigned char>(text[i]);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, c, &advance, &lsb);
    float step = static_cast<float>(advance) * scale;
    if (i + 1 < text.size())
        step += static_cast<float>(
                    stbtt_GetCodepointKernAdvance(&info, c, static_cast<unsigned char>(text[i + 1]))) *
                scale;
    return step;
}

}  // namespace

struct PictureFont::Face {
    stbtt_fontinfo info{};
};

// Constructor and destructor are defined here, after Face, because destroying the owned face needs
// its full type.
PictureFont::PictureFont() = default;
PictureFont::~PictureFont() = default;

bool PictureFont::Load(const std::filesystem::path& file, std::string& error) {
    // Cleared first, so that a failed reload leaves the font unusable rather than pointing at
    // replaced bytes.
    loaded_ = false;
    if (!AssetFiles::Read(file, bytes_, error, kMaxFontBytes)) return false;
    face_ = std::make_unique<Face>();
    // stb_truetype keeps this pointer instead of copying the data, so bytes_ must stay unchanged
    // for as long as the face is used.
    const auto* ttf = reinterpret_cast<const unsigned char*>(bytes_.data());
    // Finding the offset reads the head of the data, so anything under 12 bytes is turned down
    // beforehand. Index 0 takes the first font of a collection.
    const int offset = bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(ttf, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&face_->info, ttf, offset)) {
        error = "not a TrueType font";
        return false;
    }
    loaded_ = true;
    return true;
}

// Failing here need not stop the caller: shapes still draw, and Text and TextWidth skip a font
// that is not loaded.
bool PictureFont::LoadShipped(const char* who) {
    const std::filesystem::path file = AssetPaths::FromEnvironment().ShippedFile(kShippedFont);
    std::string error;
    if (Load(file, error)) return true;
    std::fprintf(stderr, "%s: the font %s could not be read (%s); the picture has no words\n", who,
                 file.c_str(), error.c_str());
    return false;
}

// A width or height below 1 becomes 1, so the buffer always holds at least one pixel. The loop and
// the size use the members, not the raw arguments.
Picture::Picture(int width, int height, Rgba background)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = background.r;
        pixels_[i + 1] = background.g;
        pixels_[i + 2] = background.b;
        pixels_[i + 3] = background.a;
    }
}

Rgba Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)) *
                                     4];
    return {p[0], p[1], p[2], p[3]};
}

// Coverage and the colour's own alpha multiply into one weight. Opaque white at coverage 0.5 over
// black gives 127.5, rounded to 128.
void Picture::Blend(int x, int y, Rgba colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = Clamp01(coverage) * static_cast<float>(colour.a) / 255.0f;
    if (a <= 0) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x)) *
                               4];
    const auto mix = [a](std::uint8_t under, std::uint8_t over) {
        return static_cast<std::uint8_t>(
            std::lround(static_cast<float>(under) * (1 - a) + static_cast<float>(over) * a));
    };
    p[0] = mix(p[0], colour.r);
    p[1] = mix(p[1], colour.g);
    p[2] = mix(p[2], colour.b);
    // Alpha moves towards 255 rather than towards the colour's alpha, which is already in the
    // weight: half coverage over a clear pixel gives 128, and an opaque pixel stays opaque.
    p[3] = static_cast<std::uint8_t>(std::lround(static_cast<float>(p[3]) * (1 - a) + 255.0f * a));
}

// Calls coverage with the centre of each pixel in the box. The box is rounded outwards and cut to
// the picture, so it may take in pixels the shape misses; they get coverage 0 and Blend leaves
// them alone.
template <class Coverage>
void Picture::Cover(float x0, float y0, float x1, float y1, Rgba colour, Coverage coverage) {
    const int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1))));
    const int right = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(x0, x1))));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1))));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(y0, y1))));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            Blend(x, y, colour, coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

void Picture::FillRect(float x0, float y0, float x1, float y1, Rgba colour) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // The share of each pixel inside the rectangle, across and down.
    Cover(x0, y0, x1, y1, colour, [&](float px, float py) {
        // The overlap of the pixel's span with the rectangle's. With x0 at 2.25, pixel 2 spans 2
        // to 3 and is covered by 0.75. An overlap below 0 means the pixel lies outside and is
        // clamped away.
        const float across = Clamp01(std::min(px + 0.5f, x1) - std::max(px - 0.5f, x0));
        const float down = Clamp01(std::min(py + 0.5f, y1) - std::max(py - 0.5f, y0));
        return across * down;
    });
}

void Picture::StrokeRect(float x0, float y0, float x1, float y1, float width, Rgba colour) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // At most half the shorter side, so opposite bars meet but never overlap: a width of 10 on a
    // 12 by 30 rectangle becomes 6 and fills it.
    width = std::min({width, (x1 - x0) / 2, (y1 - y0) / 2});
    FillRect(x0, y0, x1, y0 + width, colour);
    FillRect(x0, y1 - width, x1, y1, colour);
    // The side bars leave out the corners, which the top and bottom bars already cover; blending
    // them twice would show with a translucent colour.
    FillRect(x0, y0 + width, x0 + width, y1 - width, colour);
    FillRect(x1 - width, y0 + width, x1, y1 - width, colour);
}

void Picture::Line(float x0, float y0, float x1, float y1, float width, Rgba colour) {
    const float half = width / 2;
    const float dx = x1 - x0, dy = y1 - y0;
    const float length2 = dx * dx + dy * dy;
    // The box grows by half the width plus 1, enough to hold the soft edge, which reaches half a
    // pixel past the line.
    Cover(std::min(x0, x1) - half - 1, std::min(y0, y1) - half - 1, std::max(x0, x1) + half + 1,
          std::max(y0, y1) + half + 1, colour, [&](float px, float py) {
              // The nearest point on the segment, as a share of its length. Clamping it to 0..1
              // gives round ends, and a segment of no length becomes a dot.
              float t = length2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / length2 : 0;
              t = Clamp01(t);
              const float ex = x0 + t * dx - px, ey = y0 + t * dy - py;
              // Fades over one pixel centred on the edge: at width 4, coverage is 1 up to a
              // distance of 1.5, 0.5 at 2 and 0 from 2.5.
              return Clamp01(half + 0.5f - std::sqrt(ex * ex + ey * ey));
          });
}

void Picture::FillCircle(float cx, float cy, float radius, Rgba colour) {
    Cover(cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1, colour,
          [&](float px, float py) { return Clamp01(radius + 0.5f - std::hypot(px - cx, py - cy)); });
}

// The radius runs to the middle of the band, so radius 10 with width 4 covers distances 8 to 12.
void Picture::Ring(float cx, float cy, float radius, float width, Rgba colour) {
    const float half = width / 2;
    Cover(cx - radius - half - 1, cy - radius - half - 1, cx + radius + half + 1, cy + radius + half + 1,
          colour, [&](float px, float py) {
              return Clamp01(half + 0.5f - std::fabs(std::hypot(px - cx, py - cy) - radius));
          });
}

float Picture::TextWidth(const PictureFont& font, std::string_view text, float pixelHeight) {
    if (!font.loaded_) return 0;
    const stbtt_fontinfo& info = font.face_->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) width += PenAdvance(info, text, i, scale);
    return width;
}

// Draws the text as a single line and returns its width whatever the alignment. For Centre and
// Right, x is first moved left by half or all of that width, so the pen then always runs left to
// right.
float Picture::Text(const PictureFont& font, float x, float baseline, std::string_view text,
                    float pixelHeight, Rgba colour, Align align) {
    if (!font.loaded_) return 0;
    const stbtt_fontinfo& info = font.face_->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    const float width = TextWidth(font, text, pixelHeight);
    if (align == Align::Centre) x -= width / 2;
    if (align == Align::Right) x -= width;
    std::vector<unsigned char> glyph;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        // The glyph is rasterised at the pen's fraction of a pixel and placed at its whole part:
        // at x 10.3 it is drawn shifted by 0.3 and put at 10 plus its box's left edge. This keeps
        // letter spacing even. The baseline is rounded to a whole pixel instead.
        const float shiftX = x - std::floor(x);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&info, c, scale, scale, shiftX, 0, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A character without ink, such as a space, has an empty box and only moves the pen.
        if (w > 0 && h > 0) {
            glyph.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
            stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), w, h, w, scale, scale, shiftX, 0, c);
            const int left = static_cast<int>(std::floor(x)) + x0;
            const int top = static_cast<int>(std::lround(baseline)) + y0;
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx)
                    Blend(left + gx, top + gy, colour,
                          static_cast<float>(glyph[static_cast<std::size_t>(gy * w + gx)]) / 255.0f);
        }
        x += PenAdvance(info, text, i, scale);
    }
    return width;
}

float Picture::OutlinedText(const PictureFont& font, float x, float baseline, std::string_view text,
                            float pixelHeight, Rgba colour, Rgba rim, Align align) {
    // A twelfth of the text height but at least one pixel: 4 at height 48, 1 at height 10.
    const float r = std::max(1.0f, pixelHeight / 12);
    // The rim is the same text drawn eight times around the position; the real text must come last
    // to lie over it.
    for (const auto& [dx, dy] :
         {std::pair{-r, 0.0f}, {r, 0.0f}, {0.0f, -r}, {0.0f, r}, {-r, -r}, {r, r}, {-r, r}, {r, -r}})
        Text(font, x + dx, baseline + dy, text, pixelHeight, rim, align);
    return Text(font, x, baseline, text, pixelHeight, colour, align);
}

bool Picture::WritePng(const std::filesystem::path& file, std::string& error) const {
    // The flip is a global setting of stb_image_write, so it is set before each write in case
    // other code changed it.
    stbi_flip_vertically_on_write(0);  // rows go top first, as they are held
    if (!stbi_write_png(file.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        error = "could not write " + file.string();
        return false;
    }
    return true;
}

}  // namespace rs
