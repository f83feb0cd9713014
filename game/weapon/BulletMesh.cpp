// The bullet's mesh: a brass case (part 0) and a pointed tip (part 1) lying along +z, the tip in
// front, within the unit cube.
#include <cmath>

#include "platform/render/MeshRegistry.h"

namespace rs {

RS_REGISTER_MESH(Bullet) {
    mesh.parts = 2;
    mesh.roundDetail = true;
    mesh.build = [](MeshBuilder& b, int part, const MeshDetail& detail) {
        b.place = glm::mat4_cast(AngleAxis(90.0f, {1, 0, 0}));  // built about +y, turned to +z
        if (part == 0) {
            b.Lathe({{0.42f, -0.5f, 1, 0}, {0.42f, 0.12f, 1, 0}}, detail.segments);
            b.Disc(-0.5f, 0.42f, -1, detail.segments);
            return;
        }
        constexpr float kQuarter = 1.5707963f;
        std::vector<Vec4> tip;  // an ogive from the case to the point
        for (int i = 0; i <= detail.steps; ++i) {
            const float t = kQuarter * static_cast<float>(i) / static_cast<float>(detail.steps);
            tip.push_back({0.42f * std::cos(t), 0.12f + 0.38f * std::sin(t), std::cos(t), std::sin(t)});
        }
        b.Lathe(tip, detail.segments);
    };
}

}  // namespace rs
