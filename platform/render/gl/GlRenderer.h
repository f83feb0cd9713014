#pragma once
#include <filesystem>
#include <functional>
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

    // Compiles the programs, uploads the meshes and the font (read through AssetFiles). False
    // (logged) when the programs cannot be made; without the font, texts are not drawn.
    bool Init(const std::filesystem::path& fontFile);
    // With the font that ships beside the assets (AssetPaths::ShippedFile).
    static constexpr const char* kShippedFont = "fonts/DejaVuSans-Bold.ttf";
    bool Init();
    // The GL context was lost and a new one is current: every GPU resource is made again (the
    // programs, meshes, font atlas, and the offscreen target if one was in use).
    bool RecreateGpu();
    // Multisampling of offscreen drawing unless the caller says otherwise: smooth edges, as a phone's
    // GPU would draw them, at several times the cost per frame under software GL.
    static constexpr int kDefaultOffscreenSamples = 4;
    // Draws into an offscreen target of this size instead of the window, with `samples` samples per
    // pixel (0: none; more than the driver allows: its most).
    bool UseOffscreen(int width, int height, int samples = kDefaultOffscreenSamples);
    // The samples per pixel the offscreen target got (0 without multisampling).
    int OffscreenSamples() const { return offSamples_; }

    void Draw(Scene& scene, Vec2 windowPixels) override;
    // Drawn after the scene and its screens, into the same target (a debug view): given the
    // camera's view-projection and the target's size in pixels. Null: nothing.
    using Overlay = std::function<void(const Mat4& viewProjection, Vec2 pixels)>;
    void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
    RenderStats Stats() const override { return stats_; }
    // Writes the last frame drawn offscreen as a PNG. false (logged) on failure.
    bool SavePng(const std::string& path);

  private:
    bool CreateGpu();
    void DeleteGpu();
    // Culls and orders this frame's instances into instances_ and uploads them.
    void GatherVisible();
    void BeginMeshes();
    void DrawBuckets(const std::vector<std::size_t>& counts, std::size_t first);
    void DrawOpaqueMeshes();
    void DrawSky();
    // See-through meshes, then the blob shadows.
    void DrawSeeThroughMeshes();
    void DrawSprites(const std::vector<SpriteVertex>& sprites, const Mat4& mvp, bool depthTest);
    void BindInstanceAttributes(std::size_t firstInstance);

    DrawList list_;
    RenderStats stats_;
    Overlay overlay_;
    GlMeshes meshes_;
    GlFont font_;
    unsigned meshProgram_ = 0, skyProgram_ = 0, spriteProgram_ = 0;
    unsigned meshVao_ = 0, spriteVao_ = 0, skyVao_ = 0;
    unsigned instanceBuffer_ = 0, spriteBuffer_ = 0;
    std::size_t instanceCapacity_ = 0, spriteCapacity_ = 0;
    // This frame's visible instances: the opaque ones bucket by bucket, then the see-through
    // ones bucket by bucket, then the shadows.
    std::vector<MeshInstance> instances_;
    std::vector<std::size_t> opaqueCount_, clearCount_;  // per draw bucket
    std::size_t firstShadow_ = 0, shadowCount_ = 0;
    struct DepthKey {
        std::uint32_t bucket, index;
        float depth;  // along the view
    };
    std::vector<DepthKey> opaqueKeys_, clearKeys_;
    int meshViewProj_ = -1;
    bool meshUniformsSet_ = false;
    // Offscreen target: multisampled colour and depth, resolved into a plain one for reading; or,
    // without multisampling, the plain one with its own depth.
    unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0, fbo_ = 0, color_ = 0, depth_ = 0;
    int offW_ = 0, offH_ = 0, offSamples_ = 0, offWanted_ = 0;
};

}  // namespace rs
