/*
 * Finds the line height at which a text fits its box, and registers the component's fields by
 * name.
 */
#include "platform/render/ScreenText.h"

#include "platform/io/FieldRegistry.h"
#include "platform/render/GlyphSource.h"

namespace rs {

float ScreenText::FittedFontSize(const GlyphSource& glyphs) const {
    if (!shrinkToFit || size.x <= 0 || fontSize <= 0) return fontSize;
    // Advances are per unit of font size, so one sum serves any size: 10 line heights at size 64
    // take 640 units, and a 600 wide box brings the size down to 60. With no measurable glyph the
    // width stays 0 and fontSize is returned, without a division.
    float width = 0;  // in line heights
    GlyphQuad g;
    for (const char c : text)
        if (glyphs.Glyph(static_cast<unsigned char>(c), g)) width += g.advance;
    return width * fontSize > size.x ? size.x / width : fontSize;
}

RS_REGISTER_COMPONENT(ScreenText) {
    type.Field("text", &ScreenText::text)
        .Field("color", &ScreenText::color)
        .Field("fontSize", &ScreenText::fontSize)
        .Field("size", &ScreenText::size)
        .Field("align", &ScreenText::align, FieldRange{0, 2})
        .Field("outline", &ScreenText::outline)
        .Field("outlineColor", &ScreenText::outlineColor)
        .Field("enabled", &ScreenText::enabled)
        .Field("shrinkToFit", &ScreenText::shrinkToFit);
}

}  // namespace rs
