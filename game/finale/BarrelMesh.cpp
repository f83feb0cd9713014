// The barrel's mesh, standing within the unit cube about the origin: bulging staves (part 0),
// and two hoops with the lids (part 1).
#include <cmath>
#include <vector>

#include "platform/render/MeshRegistry.h"

namespace rs {

namespace {
constexpr float kEnd = 0.42f;    // radius at the lids
constexpr float kWaist = 0.5f;   // radius at the middle
constexpr float kHoopAt = 0.3f;  // height of the hoops above and below the middle

float StaveRadius(float y) {
    return kEnd + (kWaist - kEnd) * (1.0f - 4.0f * y * y);
}
}  // namespace

RS_REGISTER_MESH(Barrel) {
    mesh.parts = 2;
    mesh.roundDetail = true;
    mesh.build = [](MeshBuilder& b, int part, const MeshDetail& detail) {
        if (part == 0) {
            std::vector<Vec4> staves;
            for (int i = 0; i <= detail.steps * 2; ++i) {
                const float y = -0.5f + static_cast<float>(i) / static_cast<float>(detail.steps * 2);
                const float slope = -8.0f * (kWaist - kEnd) * y;  // d radius / d y
                const float len = std::sqrt(1.0f + slope * slope);
                staves.push_back({StaveRadius(y), y, 1.0f / len, -slope / len});
            }
            b.Lathe(staves, detail.segments);
            return;
        }
        for (const float at : {-kHoopAt, kHoopAt}) {
            const float r = StaveRadius(at) + 0.025f;
            b.Lathe({{r, at - 0.05f, 1, 0}, {r, at + 0.05f, 1, 0}}, detail.segments);
            b.Disc(at + 0.05f, r, 1, detail.segments);
            b.Disc(at - 0.05f, r, -1, detail.segments);
        }
        b.Disc(0.5f, kEnd, 1, detail.segments);
        b.Disc(-0.5f, kEnd, -1, detail.segments);
    };
}

}  // namespace rs
