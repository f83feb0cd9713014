#pragma once
#include <array>
#include <string_view>

#include "platform/render/MeshRenderer.h"

namespace rs {

// A renderer whose mesh morphs through the blend shapes it was registered with
// (MeshDefinition::blendShapes), each weighted 0 to 100.
class BlendShapeRenderer : public MeshRenderer {
  public:
    // An index the mesh has no shape for is logged and ignored; weights are held within 0..100.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    // The number of blend shapes of its mesh.
    int BlendShapeCount() const;
    // The index of the mesh's shape of that name, or -1.
    int GetBlendShapeIndex(std::string_view name) const;
    const float* BlendWeights() const override { return weights.data(); }

    std::array<float, MeshBuilder::kMaxBlendShapes> weights{0, 0, 0};
};

}  // namespace rs
