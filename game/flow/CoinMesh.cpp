// The coin's mesh: a flat disc standing upright, its faces towards -z and +z.
#include "platform/render/MeshRegistry.h"

namespace rs {

RS_REGISTER_MESH(Coin) {
    mesh.roundDetail = true;
    mesh.build = [](MeshBuilder& b, int, const MeshDetail& detail) {
        b.place = glm::mat4_cast(AngleAxis(-90.0f, {1, 0, 0}));  // built about +y, stood up
        b.Lathe({{0.5f, -0.06f, 1, 0}, {0.5f, 0.06f, 1, 0}}, detail.segments);
        b.Disc(0.06f, 0.5f, 1, detail.segments);
        b.Disc(-0.06f, 0.5f, -1, detail.segments);
    };
}

}  // namespace rs
