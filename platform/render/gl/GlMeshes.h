#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"

namespace rs {

// The procedural meshes in one vertex and index buffer: position, normal, uv per vertex; each
// mesh part is a range of indices. Every mesh fits the unit cube centred on the origin (the
// capsule is 2 tall). Triangles wind counter-clockwise seen from outside (right-hand rule).
class GlMeshes {
  public:
    struct Range {
        std::uint32_t first = 0, count = 0;
    };
    ~GlMeshes();
    void Create();
    unsigned VertexBuffer() const { return vbo_; }
    unsigned IndexBuffer() const { return ibo_; }
    Range Part(int bucket) const { return ranges_[static_cast<std::size_t>(bucket)]; }

    // The mesh data before upload (also used by tests of the geometry).
    static void Build(std::vector<float>& vertices, std::vector<std::uint32_t>& indices,
                      std::array<Range, DrawList::kBuckets>& ranges);

  private:
    std::array<Range, DrawList::kBuckets> ranges_{};
    unsigned vbo_ = 0, ibo_ = 0;
};

}  // namespace rs
