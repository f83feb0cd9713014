#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/GlyphSource.h"

namespace rs {

// A signed-distance glyph atlas of printable ASCII made with stb_truetype: sharp at any size,
// with room for an outline. The texture is made in the current GL context.
class GlFont : public GlyphSource {
  public:
    ~GlFont() override;
    // Reads the font through AssetFiles and makes its atlas. False (said once on stderr) when the
    // file cannot be read or is no TrueType font; texts are then not drawn.
    bool Load(const std::filesystem::path& file);
    // From the bytes of a TrueType file; `label` names it in messages.
    bool LoadBytes(const std::string& ttf, const std::string& label);
    bool Loaded() const { return texture_ != 0; }
    unsigned Texture() const { return texture_; }
    // The GL context was lost: the atlas goes to the GPU again from what was kept.
    void Reupload();

    bool Glyph(unsigned char c, GlyphQuad& out) const override;
    float CapHeight() const override { return capHeight_; }

  private:
    std::array<GlyphQuad, 128> glyphs_{};
    std::array<bool, 128> has_{};
    float capHeight_ = 0.72f;
    std::vector<unsigned char> atlas_;  // kept for a context that is made anew
    unsigned texture_ = 0;
};

}  // namespace rs
