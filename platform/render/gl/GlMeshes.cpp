/*
 * Gathers the geometry of all registered meshes on the CPU and copies it into one vertex and one
 * index buffer, noting the bucket count so that Stale can tell when to repeat it.
 */
#include "platform/render/gl/GlMeshes.h"

#include <GLES3/gl3.h>

namespace rs {

void GlMeshes::Upload() {
    MeshBuilder geometry;
    MeshRegistry::Build(geometry, ranges_);
    built_ = MeshRegistry::BucketCount();
    glBindVertexArray(0);  // the element buffer binding belongs to whichever vertex array is bound
    // Names are reused on a repeated upload, so vertex arrays that refer to them stay valid; after
    // Release they must be set up again.
    if (!vbo_) glGenBuffers(1, &vbo_);
    if (!ibo_) glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(float)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
}

GlMeshes::~GlMeshes() {
    Release();
}

void GlMeshes::Release() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vbo_ = ibo_ = 0;
    built_ = -1;
}

}  // namespace rs
