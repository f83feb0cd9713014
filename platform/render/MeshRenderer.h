#pragma once
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/RecycledBlocks.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRegistry.h"

namespace rs {

// Draws one registered mesh at its object's world pose with its own materials (one per mesh part).
class MeshRenderer : public Component {
  public:
    MeshRenderer();
    ~MeshRenderer() override;

    MeshId mesh = Meshes::Box;
    RecycledVector<Material> materials{Material{}};
    bool enabled = true;
    bool castShadow = true;

    // This renderer's own copy of material i; changing it changes no other renderer. An index out
    // of range is logged and answers a scratch material that nothing draws.
    Material& GetMaterial(std::size_t i);
    const Material* FindMaterial(std::size_t i) const {
        return i < materials.size() ? &materials[i] : nullptr;
    }
    std::size_t MaterialCount() const { return materials.size(); }
    // The material that draws mesh part `part` (the last one for parts beyond the list).
    const Material* MaterialForPart(int part) const;

    // Blend shape weights 0..100 (MeshBuilder::kMaxBlendShapes of them), or null when it does not morph.
    virtual const float* BlendWeights() const { return nullptr; }

    void OnAttached() override;

  protected:
    bool listed_ = false;

  private:
    Material scratch_;
};

}  // namespace rs
