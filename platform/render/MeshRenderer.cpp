/*
 * Keeps a renderer on its scene's RenderWorld list from attachment to destruction, and chooses the
 * material for each mesh part. Callers that change a look go through GetMaterial, which always
 * answers something writable, while MaterialForPart answers null when there is nothing to draw
 * with.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/MeshRendererFields.h"
#include "platform/render/RenderWorld.h"

namespace rs {

MeshRenderer::MeshRenderer() = default;

// A renderer that was never attached is on no list, so listed_ keeps it from asking for a scene.
MeshRenderer::~MeshRenderer() {
    if (listed_) RenderWorld::Unlist(scene(), &RenderWorld::meshes, this);
}

void MeshRenderer::OnAttached() {
    scene().Module<RenderWorld>().meshes.Add(this);
    listed_ = true;
}

Material& MeshRenderer::GetMaterial(std::size_t i) {
    if (i < materials.size()) return materials[i];
    Log::Printf("material %zu of the renderer on '%s' does not exist (it has %zu)", i,
                object().name().c_str(), materials.size());
    // Reset on each bad index, so that nothing written through an earlier one shows up here.
    scratch_ = Material{};
    return scratch_;
}

// With two materials, part 0 takes the first, part 1 the second and part 5 the second again.
const Material* MeshRenderer::MaterialForPart(int part) const {
    if (materials.empty()) return nullptr;
    const std::size_t i = static_cast<std::size_t>(part) < materials.size() ? static_cast<std::size_t>(part)
                                                                            : materials.size() - 1;
    return &materials[i];
}

// Reading `mesh` needs the MeshId codec from MeshRendererFields.h, which must be included before
// this.
RS_REGISTER_COMPONENT(MeshRenderer) {
    type.Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::materials)
        .Field("enabled", &MeshRenderer::enabled)
        .Field("castShadow", &MeshRenderer::castShadow)
        .Rule([](const MeshRenderer& m, SetupReport& r) {
            // One material per part; the last one also draws the parts beyond the list.
            const MeshDefinition& mesh = MeshRegistry::Get(m.mesh);
            r.Require(!m.materials.empty(), "materials", "needs at least one material, or it draws nothing");
            r.Require(m.materials.size() <= static_cast<std::size_t>(mesh.parts), "materials",
                      "the mesh '" + mesh.name + "' has " + std::to_string(mesh.parts) +
                          (mesh.parts == 1 ? " part" : " parts") +
                          "; the materials after that are never drawn");
        });
}

}  // namespace rs
