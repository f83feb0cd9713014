/*
 * Lists each canvas in the scene's RenderWorld once it is attached; the destructor unlists it, but
 * only if that listing happened.
 */
#include "platform/render/Canvas.h"

#include "platform/io/FieldRegistry.h"
#include "platform/render/RenderWorld.h"

namespace rs {

Canvas::~Canvas() {
    if (listed_) RenderWorld::Unlist(scene(), &RenderWorld::canvases, this);
}

void Canvas::OnAttached() {
    scene().Module<RenderWorld>().canvases.Add(this);
    listed_ = true;
}

RS_REGISTER_COMPONENT(Canvas) {
    type.Field("sortOrder", &Canvas::sortOrder, FieldRange{-1000, 1000});
}

}  // namespace rs
