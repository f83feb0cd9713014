#pragma once
// The designer fields of MeshRenderer, listed for it and for its subclasses.
#include "platform/io/FieldRegistry.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

// A mesh is named in scene files: "Box", "Bullet".
template <>
struct FieldCodec<MeshId> {
    static constexpr FieldKind kind = FieldKind::Custom;
    static constexpr bool kHoldsRefs = false;
    static std::string KindName() { return "mesh name"; }
    static bool Read(MeshId& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_string()) {
            ctx.Error("expected a mesh name, found " + JsonTypeName(j));
            return false;
        }
        if (const auto id = MeshRegistry::Find(j.get_ref<const std::string&>())) {
            v = *id;
            return true;
        }
        ctx.Error("unknown mesh " + j.dump() + " (the meshes are " + MeshRegistry::Names() + ")");
        return false;
    }
    static void Remap(MeshId&, const RemapTable&) {}
};

template <class T>
void MeshRendererFields(TypeBuilder<T>& type) {
    type.Field("mesh", static_cast<MeshId T::*>(&T::mesh))
        .Field("materials", static_cast<std::vector<Material> T::*>(&T::materials))
        .Field("enabled", static_cast<bool T::*>(&T::enabled))
        .Field("castShadow", static_cast<bool T::*>(&T::castShadow));
}

}  // namespace rs
