/*
 * Reads and sets the weights of a mesh's blend shapes by index. The shapes belong to the
 * registered mesh, which is looked up on each call, while the weights belong to this renderer.
 * GetBlendShapeIndex turns a name into the index that the other methods take.
 */
#include "platform/render/BlendShapeRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/io/SetupReport.h"
#include "platform/render/MeshRendererFields.h"

namespace rs {

int BlendShapeRenderer::BlendShapeCount() const {
    return static_cast<int>(MeshRegistry::Get(mesh).blendShapes.size());
}

int BlendShapeRenderer::GetBlendShapeIndex(std::string_view name) const {
    const auto& shapes = MeshRegistry::Get(mesh).blendShapes;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].name == name) return static_cast<int>(i);
    return -1;
}

void BlendShapeRenderer::SetBlendShapeWeight(int index, float weight) {
    // The index is checked against the mesh and not the array, so a mesh must not have more shapes
    // than `weights` has places.
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Printf("blend shape %d of '%s' does not exist (its mesh %s has %d)", index,
                    object().name().c_str(), MeshRegistry::Get(mesh).name.c_str(), BlendShapeCount());
        return;
    }
    // Out of range weights are pulled to the nearer end: 130 is stored as 100 and -5 as 0.
    weights[static_cast<std::size_t>(index)] = Clamp(weight, 0.0f, 100.0f);
}

float BlendShapeRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Printf("blend shape %d does not exist (the mesh %s has %d)", index,
                    MeshRegistry::Get(mesh).name.c_str(), BlendShapeCount());
        return 0.0f;
    }
    return weights[static_cast<std::size_t>(index)];
}

RS_REGISTER_COMPONENT(BlendShapeRenderer) {
    type.Base<MeshRenderer>().Rule([](const BlendShapeRenderer& b, SetupReport& r) {
        r.Require(b.BlendShapeCount() > 0, "mesh",
                  "the mesh '" + MeshRegistry::Get(b.mesh).name + "' has no blend shapes");
    });
}

}  // namespace rs
