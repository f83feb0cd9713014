#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rs {

class GlyphSource;

// Text on a canvas: a box of `size` reference units centred on the element; the text is centred
// vertically and aligned within it (0 left, 1 centre, 2 right). fontSize is the line height in
// reference units. With shrinkToFit, a line wider than its box is drawn smaller until it fits
// (a balance of seven digits, "Level 150"); otherwise it runs out of the box.
class ScreenText : public Component {
  public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 64;
    Vec2 size{600, 120};
    int align = 1;
    bool outline = true;
    Color outlineColor{0.08f, 0.1f, 0.18f, 1};
    bool enabled = true;
    bool shrinkToFit = true;

    // Copies into the existing buffer: no allocation when its capacity suffices.
    void SetText(std::string_view s) { text.assign(s.data(), s.size()); }
    void SetColor(const Color& c) { color = c; }
    void OnAttached() override { text.reserve(16); }
    // The line height the text is drawn at: fontSize, or less when it must shrink to fit its box.
    float FittedFontSize(const GlyphSource& glyphs) const;
};

}  // namespace rs
