// The padlock's shackle: a round bar bent into an arch, two straight legs and a half circle over
// them, standing in the x-y plane within the unit cube (the legs end at y = -0.5).
#include <cmath>
#include <vector>

#include "platform/render/MeshRegistry.h"

namespace rs {
namespace {
constexpr float kArch = 0.35f;  // radius of the half circle, to the middle of the bar
constexpr float kBar = 0.12f;   // radius of the bar
constexpr float kPi = 3.14159265f;

struct PathPoint {
    Vec3 at;
    Vec3 side;  // in the x-y plane, away from the middle of the bar's turn
};
}  // namespace

RS_REGISTER_MESH(Shackle) {
    mesh.roundDetail = true;
    mesh.build = [](MeshBuilder& b, int, const MeshDetail& detail) {
        std::vector<PathPoint> path;
        path.push_back({{kArch, -0.5f + kBar, 0}, {1, 0, 0}});
        for (int i = 0; i <= detail.steps * 3; ++i) {
            const float a = kPi * static_cast<float>(i) / static_cast<float>(detail.steps * 3);
            const Vec3 side(std::cos(a), std::sin(a), 0);
            path.push_back({side * kArch, side});
        }
        path.push_back({{-kArch, -0.5f + kBar, 0}, {-1, 0, 0}});
        const int around = detail.segments / 2;
        std::vector<std::uint32_t> prev, cur;
        for (std::size_t p = 0; p < path.size(); ++p) {
            cur.clear();
            for (int s = 0; s <= around; ++s) {
                const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(around);
                const Vec3 n = path[p].side * std::cos(a) + Vec3(0, 0, 1) * std::sin(a);
                cur.push_back(b.Vert(path[p].at + n * kBar, n,
                                     {static_cast<float>(s) / static_cast<float>(around),
                                      static_cast<float>(p) / static_cast<float>(path.size() - 1)}));
            }
            if (!prev.empty())
                for (int s = 0; s < around; ++s) b.Quad(prev[s], prev[s + 1], cur[s + 1], cur[s]);
            prev = cur;
        }
        // The legs' flat ends.
        for (const std::size_t end : {std::size_t{0}, path.size() - 1}) {
            const Vec3 c = path[end].at;
            const std::uint32_t mid = b.Vert(c, {0, -1, 0}, {0.5f, 0.5f});
            std::vector<std::uint32_t> rim;
            for (int s = 0; s <= around; ++s) {
                const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(around);
                rim.push_back(b.Vert(c + (path[end].side * std::cos(a) + Vec3(0, 0, 1) * std::sin(a)) * kBar,
                                     {0, -1, 0}, {0.5f, 0.5f}));
            }
            for (int s = 0; s < around; ++s) b.Tri(mid, rim[s], rim[s + 1]);
        }
    };
}

}  // namespace rs
