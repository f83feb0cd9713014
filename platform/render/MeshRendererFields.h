#pragma once
// How scene files name a renderer's mesh.
#include "platform/io/FieldRegistry.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

// A mesh is named in scene files: "Box", "Bullet".
template <>
struct FieldCodec<MeshId> {
    static constexpr bool kHoldsRefs = false;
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

}  // namespace rs
