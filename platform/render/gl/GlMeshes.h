#pragma once
#include <vector>

#include "platform/render/MeshRegistry.h"

namespace rs {

// Every registered mesh in one vertex and one index buffer (the layout of MeshBuilder); each
// draw bucket (MeshRegistry::Bucket) is a range of indices. Triangles wind counter-clockwise
// seen from outside (right-hand rule).
class GlMeshes {
  public:
    ~GlMeshes();
    // Builds and uploads every mesh registered so far; again when more have been registered.
    void Upload();
    // Deletes the buffers (a lost context: forgets them); the next Upload makes them again.
    void Release();
    bool Stale() const { return built_ != MeshRegistry::BucketCount(); }
    unsigned VertexBuffer() const { return vbo_; }
    unsigned IndexBuffer() const { return ibo_; }
    const MeshBucketRange& Part(int bucket) const { return ranges_[static_cast<std::size_t>(bucket)]; }

  private:
    std::vector<MeshBucketRange> ranges_;
    int built_ = -1;
    unsigned vbo_ = 0, ibo_ = 0;
};

}  // namespace rs
