#include "platform/render/BlendShapeRenderer.h"

// g++ 12 reports a false -Wrestrict inside std::string concatenation of the field registry (GCC bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRendererFields.h"

namespace rs {

void BlendShapeRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= kShapeCount) {
        Log::Printf("blend shape %d of '%s' does not exist (it has %d)", index, object().name().c_str(),
                    kShapeCount);
        return;
    }
    weights[static_cast<std::size_t>(index)] = Clamp(weight, 0.0f, 100.0f);
}

float BlendShapeRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= kShapeCount) {
        Log::Printf("blend shape %d does not exist (there are %d)", index, kShapeCount);
        return 0.0f;
    }
    return weights[static_cast<std::size_t>(index)];
}

RS_REGISTER_COMPONENT(BlendShapeRenderer) {
    MeshRendererFields(type);
}

}  // namespace rs
