#include "platform/render/ScreenText.h"

#include "platform/io/FieldRegistry.h"

namespace rs {

RS_REGISTER_COMPONENT(ScreenText) {
    type.Field("text", &ScreenText::text)
        .Field("color", &ScreenText::color)
        .Field("fontSize", &ScreenText::fontSize)
        .Field("size", &ScreenText::size)
        .Field("align", &ScreenText::align)
        .Field("outline", &ScreenText::outline)
        .Field("outlineColor", &ScreenText::outlineColor)
        .Field("enabled", &ScreenText::enabled);
}

}  // namespace rs
