#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlMeshes.h"

namespace rs {

// Draws scenes with OpenGL ES 3 in the current context: the sky, one instanced draw per mesh
// part in use, the blob shadows, world sprites (trails, particles, 3D texts) and the screens.
class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the programs, uploads the meshes and the font. false (logged) on failure.
    bool Init(const std::string& fontPath);
    // Draws into an offscreen multisampled target of this size instead of the window.
    bool UseOffscreen(int width, int height, int samples = 4);

    void Draw(Scene& scene, Vec2 windowPixels) override;
    RenderStats Stats() const override { return stats_; }
    // Writes the last frame drawn offscreen as a PNG. false (logged) on failure.
    bool SavePng(const std::string& path);

private:
    void DrawSky();
    void DrawMeshes();
    void DrawSprites(const std::vector<SpriteVertex>& sprites, const Mat4& mvp, bool depthTest);
    void BindInstanceAttributes(std::size_t firstInstance);

    DrawList list_;
    RenderStats stats_;
    GlMeshes meshes_;
    GlFont font_;
    unsigned meshProgram_ = 0, skyProgram_ = 0, spriteProgram_ = 0;
    unsigned meshVao_ = 0, spriteVao_ = 0, skyVao_ = 0;
    unsigned instanceBuffer_ = 0, spriteBuffer_ = 0;
    std::size_t instanceCapacity_ = 0, spriteCapacity_ = 0;
    std::vector<MeshInstance> instances_;                  // this frame's visible instances, bucket by bucket
    std::array<std::size_t, DrawList::kBuckets> bucketCount_{};  // how many of them each bucket has
    // Offscreen target: multisampled colour and depth, resolved into a plain one for reading.
    unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0, fbo_ = 0, color_ = 0;
    int offW_ = 0, offH_ = 0;
};

}  // namespace rs
