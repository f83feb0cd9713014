#pragma once
#include <array>

#include "platform/render/MeshRenderer.h"

namespace rs {

// A mesh that morphs through three blend shapes, weights 0 to 100 each:
//   0 squashes it flat and wide, 1 dents its front (the side facing -z) inward,
//   2 pinches it into a waist.
class BlendShapeRenderer : public MeshRenderer {
  public:
    static constexpr int kShapeCount = 3;

    BlendShapeRenderer() { mesh = MeshKind::Sphere; }

    // An index outside 0..2 is logged and ignored; weights are held within 0..100.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    int BlendShapeCount() const { return kShapeCount; }
    const float* BlendWeights() const override { return weights.data(); }

    std::array<float, kShapeCount> weights{0, 0, 0};
};

}  // namespace rs
