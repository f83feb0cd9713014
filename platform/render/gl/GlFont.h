#pragma once
#include <array>
#include <string>

#include "platform/render/GlyphSource.h"

namespace rs {

// A signed-distance glyph atlas of printable ASCII made with stb_truetype: sharp at any size,
// with room for an outline. The texture is made in the current GL context.
class GlFont : public GlyphSource {
  public:
    ~GlFont() override;
    // false (with a log line) when the font file cannot be read; texts are then not drawn.
    bool Load(const std::string& path);
    bool Loaded() const { return texture_ != 0; }
    unsigned Texture() const { return texture_; }

    bool Glyph(unsigned char c, GlyphQuad& out) const override;
    float CapHeight() const override { return capHeight_; }

  private:
    std::array<GlyphQuad, 128> glyphs_{};
    std::array<bool, 128> has_{};
    float capHeight_ = 0.72f;
    unsigned texture_ = 0;
};

}  // namespace rs
