#include "platform/render/Text3D.h"

#include "platform/io/FieldRegistry.h"
#include "platform/render/RenderWorld.h"

namespace rs {

Text3D::~Text3D() {
    if (listed_) RenderWorld::Unlist(scene(), &RenderWorld::texts, this);
}

void Text3D::OnAttached() {
    // Room for 15 characters, which the string holds within itself (no heap block): a copy made
    // in play allocates nothing for its text, and power numbers never outgrow it.
    text.reserve(15);
    scene().Module<RenderWorld>().texts.Add(this);
    listed_ = true;
}

RS_REGISTER_COMPONENT(Text3D) {
    type.Field("text", &Text3D::text)
        .Field("color", &Text3D::color)
        .Field("fontSize", &Text3D::fontSize)
        .Field("outline", &Text3D::outline)
        .Field("outlineColor", &Text3D::outlineColor)
        .Field("enabled", &Text3D::enabled);
}

}  // namespace rs
