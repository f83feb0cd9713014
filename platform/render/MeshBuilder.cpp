/*
 * Turns simple shapes into one interleaved vertex list and a list of triangle indices. Vert
 * applies `place` and appends a vertex; Face, Lathe and Disc call it and join the results through
 * Tri, which works out the winding from the normals, so the shapes need not care which way round
 * they name their corners. UnitBox is made of Faces and SphereBand is a Lathe. The methods only
 * append, so an index stays good as more is added.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <utility>

namespace rs {
namespace {
constexpr float kPi = 3.14159265f;
}

std::uint32_t MeshBuilder::Vert(Vec3 position, Vec3 normal, Vec2 uv) {
    // With w = 1 a position takes the shift in `place`; a normal, with w = 0, takes only its turn
    // and scale, and is brought back to unit length. A zero normal has no direction to normalise.
    const Vec3 p = Vec3(place * Vec4(position, 1.0f));
    const Vec3 n = glm::normalize(Vec3(place * Vec4(normal, 0.0f)));
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    // Fills the vertex up to kFloatsPerVertex (8 + 9 = 17), the stride that VertexCount and the
    // accessors count on.
    vertices.resize(vertices.size() + 3 * kMaxBlendShapes, 0.0f);
    return VertexCount() - 1;
}

Vec3 MeshBuilder::Position(std::uint32_t i) const {
    const float* v = &vertices[static_cast<std::size_t>(i) * kFloatsPerVertex];
    return {v[0], v[1], v[2]};
}

Vec3 MeshBuilder::Normal(std::uint32_t i) const {
    const float* v = &vertices[static_cast<std::size_t>(i) * kFloatsPerVertex];
    return {v[3], v[4], v[5]};
}

// `i` must be an index from Vert and `shape` 0 to 2. Shape 1 of vertex 2 starts at float 2 * 17 +
// 8 + 3 = 45.
void MeshBuilder::SetShapeOffset(std::uint32_t i, int shape, Vec3 offset) {
    float* v =
        &vertices[static_cast<std::size_t>(i) * kFloatsPerVertex + 8 + 3 * static_cast<std::size_t>(shape)];
    v[0] = offset.x;
    v[1] = offset.y;
    v[2] = offset.z;
}

Vec3 MeshBuilder::ShapeOffset(std::uint32_t i, int shape) const {
    const float* v =
        &vertices[static_cast<std::size_t>(i) * kFloatsPerVertex + 8 + 3 * static_cast<std::size_t>(shape)];
    return {v[0], v[1], v[2]};
}

void MeshBuilder::Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The cross product is the side the triangle faces as given; if it points against the summed
    // normals, two corners change places. Both are read after `place`, so mirrored geometry comes
    // out right too. A triangle without area keeps its order.
    const Vec3 n = glm::cross(Position(b) - Position(a), Position(c) - Position(a));
    if (glm::dot(n, Normal(a) + Normal(b) + Normal(c)) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

// The corners must follow each other round the edge, because the square is split along a to c.
void MeshBuilder::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
}

void MeshBuilder::Face(Vec3 c, Vec3 u, Vec3 w, Vec3 n) {
    const auto a = Vert(c - u - w, n, {0, 0}), b = Vert(c + u - w, n, {1, 0});
    const auto d = Vert(c + u + w, n, {1, 1}), e = Vert(c - u + w, n, {0, 1});
    Quad(a, b, d, e);
}

void MeshBuilder::UnitBox(bool top, bool others) {
    const Vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    if (top) Face(y, x, z, {0, 1, 0});
    if (!others) return;
    Face(-y, x, z, {0, -1, 0});
    Face(x, z, y, {1, 0, 0});
    Face(-x, z, y, {-1, 0, 0});
    Face(z, x, y, {0, 0, 1});
    Face(-z, x, y, {0, 0, -1});
}

void MeshBuilder::Lathe(const std::vector<Vec4>& profile, int segments) {
    std::vector<std::uint32_t> prev, cur;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const Vec4 p = profile[i];
        cur.clear();
        // The last step repeats the first position with u = 1 instead of 0, so the texture does
        // not run backwards across the seam: 24 segments make 25 vertices per ring.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            cur.push_back(Vert({p.x * ca, p.y, p.x * sa}, {p.z * ca, p.w, p.z * sa},
                               {static_cast<float>(s) / static_cast<float>(segments),
                                static_cast<float>(i) / static_cast<float>(profile.size() - 1)}));
        }
        // The first profile point has no ring before it to join to.
        if (!prev.empty())
            for (int s = 0; s < segments; ++s) Quad(prev[s], prev[s + 1], cur[s + 1], cur[s]);
        prev = cur;
    }
}

void MeshBuilder::Disc(float y, float radius, float ny, int segments) {
    const auto c = Vert({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    std::uint32_t last = 0;
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const auto e = Vert({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
                            {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        // The first rim vertex only sets `last`; 24 segments give 24 triangles.
        if (s > 0) Tri(c, last, e);
        last = e;
    }
}

void MeshBuilder::SphereBand(float r, float yLow, float yHigh, float yShift, int rings, int segments) {
    std::vector<Vec4> profile;
    for (int i = 0; i <= rings; ++i) {
        const float y = yLow + (yHigh - yLow) * static_cast<float>(i) / static_cast<float>(rings);
        // Rounding can push y / r just past 1 at a pole, where asin would give NaN.
        const float t = std::asin(Clamp(y / r, -1.0f, 1.0f));
        profile.push_back({r * std::cos(t), r * std::sin(t) + yShift, std::cos(t), std::sin(t)});
    }
    Lathe(profile, segments);
}

}  // namespace rs
