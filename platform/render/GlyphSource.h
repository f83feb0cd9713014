#pragma once

namespace rs {

// One glyph of a font atlas, in units of the line height (the font size), y up from the
// baseline, and its atlas rectangle.
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool visible = false;
};

// Glyph metrics for laying out text; the window's font atlas provides them.
class GlyphSource {
  public:
    virtual ~GlyphSource() = default;
    // false for a character the atlas lacks (drawn as nothing, with no advance).
    virtual bool Glyph(unsigned char c, GlyphQuad& out) const = 0;
    virtual float CapHeight() const = 0;  // height of capitals, in line heights
};

}  // namespace rs
