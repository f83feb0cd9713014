// The final collectable's mesh: a cut gem within the unit cube about the origin, its table (part 0)
// on top of a faceted crown, girdle and pavilion (part 1). Its three blend shapes change its
// outline as it is shot: it bulges round, then cracks open (the facets part and the crown lifts),
// then flattens onto the ground.
#include <cmath>

#include "platform/render/MeshRegistry.h"

namespace rs {

namespace {
constexpr int kSides = 8;
constexpr float kPi = 3.14159265f;
constexpr float kGirdle = 0.5f;  // radius of the widest ring
constexpr float kTable = 0.28f;  // radius of the flat top
constexpr float kTop = 0.3f;     // height of the table
constexpr float kBand = 0.06f;   // half height of the girdle
constexpr float kTip = -0.5f;    // height of the pavilion's point

Vec3 Ring(float radius, float y, int side) {
    const float a = 2.0f * kPi * static_cast<float>(side) / static_cast<float>(kSides);
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

// A flat facet through three or four corners, facing away from the gem's middle.
void Facet(MeshBuilder& b, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    Vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
    if (glm::dot(n, (p0 + p1 + p2 + p3) * 0.25f) < 0) n = -n;
    const auto a = b.Vert(p0, n, {0, 0}), c = b.Vert(p1, n, {1, 0});
    const auto d = b.Vert(p2, n, {1, 1}), e = b.Vert(p3, n, {0, 1});
    b.Quad(a, c, d, e);
}
}  // namespace

RS_REGISTER_MESH(Gem) {
    mesh.parts = 2;
    mesh.blendShapes = {
        {"bulge",
         [](const Vec3& p, const Vec3&) {
             // By position alone, so the facets stay joined as the gem swells round in the middle.
             const float middle = 1.0f - std::min(1.0f, std::abs(p.y) * 1.6f);
             return Vec3(p.x * (1.15f + 0.45f * middle), p.y * 1.12f, p.z * (1.15f + 0.45f * middle));
         }},
        {"crack",
         [](const Vec3& p, const Vec3& n) {
             // Each facet moves out along its own facing; the crown lifts off the girdle, the
             // girdle off the pavilion, so light shows between them.
             const Vec3 out(n.x, 0.0f, n.z);
             const float lift = n.y > 0.05f ? 0.24f : (n.y < -0.05f ? 0.0f : 0.1f);
             return p + out * 0.3f + Vec3(0.0f, lift, 0.0f);
         }},
        {"flatten", [](const Vec3& p,
                       const Vec3&) { return Vec3(p.x * 1.6f, kTip + (p.y - kTip) * 0.12f, p.z * 1.6f); }},
    };
    mesh.build = [](MeshBuilder& b, int part, const MeshDetail&) {
        if (part == 0) {
            const auto c = b.Vert({0, kTop, 0}, {0, 1, 0}, {0.5f, 0.5f});
            for (int s = 0; s < kSides; ++s) {
                const auto e0 = b.Vert(Ring(kTable, kTop, s), {0, 1, 0}, {0, 0});
                const auto e1 = b.Vert(Ring(kTable, kTop, s + 1), {0, 1, 0}, {1, 0});
                b.Tri(c, e0, e1);
            }
            return;
        }
        for (int s = 0; s < kSides; ++s) {
            const int t = s + 1;
            Facet(b, Ring(kGirdle, kBand, s), Ring(kGirdle, kBand, t), Ring(kTable, kTop, t),
                  Ring(kTable, kTop, s));
            Facet(b, Ring(kGirdle, -kBand, s), Ring(kGirdle, -kBand, t), Ring(kGirdle, kBand, t),
                  Ring(kGirdle, kBand, s));
            const Vec3 tip(0.0f, kTip, 0.0f);
            Facet(b, Ring(kGirdle, -kBand, s), Ring(kGirdle, -kBand, t), tip, tip);
        }
    };
}

}  // namespace rs
