/*
 * Turns a TrueType font into one texture of signed distance glyphs, with a table of quads and
 * advances measured in line heights. Load reads the file and hands its bytes to LoadBytes, which
 * packs the printable ASCII characters into atlas_ and then uploads it. The atlas stays in memory,
 * so Reupload can make the texture again without the font file. Uploading and destruction call GL,
 * so they need a current context.
 */
#include "platform/render/gl/GlFont.h"

#include <GLES3/gl3.h>
#include <stb/stb_truetype.h>

#include <cstdio>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/AssetFiles.h"

namespace rs {
namespace {
constexpr int kAtlas = 512;
constexpr float kPixelHeight = 56.0f;  // the line height the distances are made at
constexpr int kPadding = 7;
constexpr std::uintmax_t kMaxFontBytes = 32u << 20;
}  // namespace

GlFont::~GlFont() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool GlFont::Load(const std::filesystem::path& file) {
    std::string ttf, error;
    if (!AssetFiles::Read(file, ttf, error, kMaxFontBytes)) {
        Log::Warn("font '%s' could not be read (%s); texts will not be drawn", file.c_str(), error.c_str());
        return false;
    }
    return LoadBytes(ttf, file.string());
}

bool GlFont::LoadBytes(const std::string& bytes, const std::string& label) {
    const auto* ttf = reinterpret_cast<const unsigned char*>(bytes.data());
    stbtt_fontinfo info;
    // Fewer than 12 bytes cannot hold the header of a font file, so stb_truetype is not let near
    // them.
    const int offset = bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(ttf, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, ttf, offset)) {
        Log::Warn("font '%s' is not a TrueType font; texts will not be drawn", label.c_str());
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kPixelHeight);
    int x0, y0, x1, y1;
    if (stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1))
        capHeight_ = static_cast<float>(y1) * scale / kPixelHeight;

    std::vector<unsigned char>& atlas = atlas_;
    atlas.assign(kAtlas * kAtlas, 0);
    // Glyphs fill rows from left to right, each row as high as its tallest glyph. One empty texel
    // between neighbours keeps linear filtering from mixing them.
    int penX = 1, penY = 1, rowH = 0;
    for (int c = 32; c < 127; ++c) {
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &lsb);
        GlyphQuad& g = glyphs_[static_cast<std::size_t>(c)];
        g.advance = static_cast<float>(advance) * scale / kPixelHeight;
        has_[static_cast<std::size_t>(c)] = true;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The outline lies at value 128 and each pixel of distance changes it by 128 / 7, about
        // 18.3, so the value reaches 0 at 7 pixels outside, just where the padding ends.
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&info, scale, c, kPadding, 128, 128.0f / kPadding, &w, &h, &xoff, &yoff);
        // Its advance is already stored, so it still moves the pen though it has no picture.
        if (!sdf) continue;  // a space
        if (penX + w + 1 > kAtlas) {
            penX = 1;
            penY += rowH + 1;
            rowH = 0;
        }
        if (penY + h + 1 > kAtlas) {
            stbtt_FreeSDF(sdf, nullptr);
            Log::Printf("font atlas is full at character %d", c);
            // The characters after this one get neither advance nor picture from this load; the
            // atlas packed so far is still uploaded.
            break;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                atlas[static_cast<std::size_t>((penY + y) * kAtlas + penX + x)] = sdf[y * w + x];
        stbtt_FreeSDF(sdf, nullptr);
        g.visible = true;
        g.x0 = static_cast<float>(xoff) / kPixelHeight;
        g.x1 = static_cast<float>(xoff + w) / kPixelHeight;
        // stb measures yoff downward from the baseline to the bitmap's top, while quads have y up,
        // hence the sign. With yoff -42 and h 56, y1 is 42 / 56 = 0.75 and y0 is (42 - 56) / 56 =
        // -0.25, below the baseline.
        g.y1 = static_cast<float>(-yoff) / kPixelHeight;
        g.y0 = static_cast<float>(-yoff - h) / kPixelHeight;
        g.u0 = static_cast<float>(penX) / kAtlas;
        g.u1 = static_cast<float>(penX + w) / kAtlas;
        g.v0 = static_cast<float>(penY + h) / kAtlas;  // the glyph's bottom row
        g.v1 = static_cast<float>(penY) / kAtlas;
        penX += w + 1;
        rowH = h > rowH ? h : rowH;
    }
    Reupload();
    return true;
}

void GlFont::Reupload() {
    // Nothing to upload before a font has been loaded.
    if (atlas_.empty()) return;
    if (texture_) glDeleteTextures(1, &texture_);  // ignored by a context that does not know it
    texture_ = 0;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are packed at one byte a texel; GL's default of 4 would suit only widths divisible by
    // 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool GlFont::Glyph(unsigned char c, GlyphQuad& out) const {
    // The range is tested first because c, up to 255, indexes the table.
    if (c >= 128 || !has_[c]) return false;
    out = glyphs_[c];
    return true;
}

}  // namespace rs
