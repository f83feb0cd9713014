#pragma once
// The designer fields of MeshRenderer, listed for it and for its subclasses.
#include "platform/io/FieldRegistry.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

template <>
struct EnumNames<MeshKind> {
    static std::vector<std::string> Get() { return MeshKindNames(); }
};

template <class T>
void MeshRendererFields(TypeBuilder<T>& type) {
    type.Field("mesh", static_cast<MeshKind T::*>(&T::mesh))
        .Field("materials", static_cast<std::vector<Material> T::*>(&T::materials))
        .Field("enabled", static_cast<bool T::*>(&T::enabled))
        .Field("castShadow", static_cast<bool T::*>(&T::castShadow));
}

}  // namespace rs
