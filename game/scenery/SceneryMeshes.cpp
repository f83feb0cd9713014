// The track's own meshes. A ground segment of two parts (0: its sides and base, 1: the deck that
// can be whitened), its texture's u along local x, the segment's length; and a conveyor belt of
// one part that lies on its back in the segment, its running surface the local -z face with the
// texture's v along local y, the belt's length.
#include "platform/render/MeshRegistry.h"

namespace rs {

RS_REGISTER_MESH(Platform) {
    mesh.parts = 2;
    mesh.build = [](MeshBuilder& b, int part, const MeshDetail&) { b.UnitBox(part == 1, part == 0); };
}

RS_REGISTER_MESH(ConveyorBelt) {
    mesh.flat = true;
    mesh.build = [](MeshBuilder& b, int, const MeshDetail&) { b.UnitBox(true, true); };
}

}  // namespace rs
