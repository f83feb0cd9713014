#pragma once
// Mesh geometry on the CPU, before any graphics API sees it: one vertex and one index list for
// every registered mesh. A vertex is its position, normal and uv, then where it moves to under
// each blend shape at full weight (as an offset from the position; zero for meshes without them).
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace rs {

class MeshBuilder {
  public:
    static constexpr int kMaxBlendShapes = 3;
    // position 3, normal 3, uv 2, then an offset of 3 per blend shape
    static constexpr int kFloatsPerVertex = 8 + 3 * kMaxBlendShapes;

    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    // Applied to the positions and normals of what is added next (a turn, a shift, a scale).
    Mat4 place{1.0f};

    std::uint32_t Vert(Vec3 position, Vec3 normal, Vec2 uv);
    std::uint32_t VertexCount() const {
        return static_cast<std::uint32_t>(vertices.size() / kFloatsPerVertex);
    }
    Vec3 Position(std::uint32_t i) const;
    Vec3 Normal(std::uint32_t i) const;
    void SetShapeOffset(std::uint32_t i, int shape, Vec3 offset);
    Vec3 ShapeOffset(std::uint32_t i, int shape) const;

    // A triangle, wound so that it faces along its vertices' normals.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // A flat square face: centre c, half axes u and w, outward normal n.
    void Face(Vec3 c, Vec3 u, Vec3 w, Vec3 n);
    // The faces of a unit cube about the origin: its top (+y, uv along x and z) and/or the other
    // five (each face's uv along the first of its axes in x, z, y order).
    void UnitBox(bool top, bool others);
    // A surface of revolution about +y through profile points (radius, height, normal radius,
    // normal height), `segments` steps around.
    void Lathe(const std::vector<Vec4>& profile, int segments);
    // A flat disc at height y facing up (ny = 1) or down (ny = -1).
    void Disc(float y, float radius, float ny, int segments);
    // A latitude band of a sphere of radius r from height yLow to yHigh (within -r..r), moved up
    // by yShift, `rings` steps from low to high.
    void SphereBand(float r, float yLow, float yHigh, float yShift, int rings, int segments);
};

}  // namespace rs
