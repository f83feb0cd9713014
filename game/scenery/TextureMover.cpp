/*
 * Scrolls by adding speed times frame time to a running offset each frame, so the pace does not
 * depend on the frame rate, and writes the sum to the first material of the renderer found on
 * waking.
 */
#include "game/scenery/TextureMover.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

void TextureMover::Awake() {
    renderer_ = object().GetComponent<MeshRenderer>();
    if (!renderer_) Log::Printf("texture mover '%s' has no renderer to scroll", object().name().c_str());
}

void TextureMover::Update() {
    // At a speed of 0.5, a frame of 0.02 seconds adds 0.01.
    currentOffset += moveSpeed * Time::DeltaTime();
    if (renderer_) renderer_->GetMaterial(0).SetTextureOffset(currentOffset);
}

RS_REGISTER_COMPONENT(TextureMover) {
    type.Rule([](const TextureMover& m, SetupReport& r) {
        r.Require(m.object().GetComponent<MeshRenderer>() != nullptr, "",
                  "a texture mover needs a renderer beside it");
    });
    type.Field("moveSpeed", &TextureMover::moveSpeed);
}

}  // namespace rs
