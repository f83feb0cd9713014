// A part of a layered block: a small cube, all of it drawn in the layer's colour.
#include "platform/render/MeshRegistry.h"

namespace rs {

RS_REGISTER_MESH(CollectablePiece) {
    mesh.build = [](MeshBuilder& b, int, const MeshDetail&) { b.UnitBox(true, true); };
}

}  // namespace rs
