#pragma once
// One frame's drawing, gathered from the scene with no graphics API: mesh instances bucketed by
// mesh part and level of detail (each bucket is one instanced draw), blob shadows, and sprite
// vertices for particles, trails, 3D texts and the screens. The buffers keep their capacity from
// frame to frame.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRegistry.h"
#include "platform/render/Renderer.h"

namespace rs {

class GlyphSource;
class Scene;
class Camera;
class Transform;
class Image;
class Canvas;
class ScreenText;

// Per-instance data of a mesh draw (matches the instanced vertex attributes).
struct MeshInstance {
    Mat4 model{1.0f};
    Color color{1, 1, 1, 1};
    Color color2{1, 1, 1, 1};
    Vec4 texture{1, 1, 0, 0};  // tiling xy, offset zw
    Vec4 params{0, 0, 0, 0};   // pattern, unlit (0/1), "_Health", 0
    Vec4 blend{0, 0, 0, 0};    // blend shape weights 0..1
};

// Sprite modes (SpriteVertex::params.x).
enum class SpriteMode { Glyph = 0, RoundedRect = 1, Circle = 2, SoftDot = 3, Flat = 4, Coin = 5, Ring = 6 };

struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
    Color color2;  // glyph outline colour
    Vec4 params;   // mode, glyph outline width or corner radius (pixels), rect size in pixels
};

// Texture patterns (MeshInstance::params.x).
enum class Pattern { None = 0, Checker = 1, Stripes = 2, Grid = 3, Bar = 4, Blob = 5 };
Pattern PatternOf(const Material& m);

class DrawList {
  public:
    // Round meshes come in three levels of detail: the fine one for things that look large on
    // screen (kFinePixels across or more), the middle one down to kCoarsePixels and the coarse
    // one below that, which cuts the vertex work of scenery at middle and far distances.
    static constexpr int kDetails = MeshRegistry::kDetails;
    static constexpr float kFinePixels = 160.0f;
    static constexpr float kCoarsePixels = 40.0f;

    DrawList();

    // Gathers the scene as the main camera sees it (or the scene's first camera; with none, a
    // default view). `glyphs` may be null: texts are then counted but not laid out.
    void Build(Scene& scene, Vec2 windowPixels, const GlyphSource* glyphs);

    static int BucketOf(MeshId mesh, int part, int detail = 0) {
        return MeshRegistry::Bucket(mesh, part, detail);
    }

    // One list per MeshRegistry bucket (grown when meshes are registered later).
    std::vector<std::vector<MeshInstance>> buckets;
    std::vector<MeshInstance> shadows;
    std::vector<SpriteVertex> worldSprites;   // particles, trails, 3D texts: world space
    std::vector<SpriteVertex> screenSprites;  // screens: window pixels from the bottom-left

    // The view.
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0, 0, 0};
    Vec3 cameraForward{0, 0, 1};
    Vec2 window{540, 960};
    Material sky;
    Color ambient{0.6f, 0.6f, 0.6f, 1};
    Vec3 lightDirection{0, -1, 0};
    Color lightColor{1, 1, 1, 1};
    Color fogColor{1, 1, 1, 1};
    float fogStart = 50, fogEnd = 150;

    // Counts (draw calls are the renderer's business).
    RenderStats counts;

  private:
    void MatchRegistry();  // one bucket per registered mesh part and level
    void Clear();
    void GatherMeshes(Scene& scene, float groundHeight, float shadowStrength);
    // About how many pixels tall something of this size at `centre` appears.
    float PixelsAcross(const Vec3& centre, float size) const;
    void GatherParticles(Scene& scene);
    void GatherTrails(Scene& scene);
    void GatherTexts(Scene& scene, const GlyphSource* glyphs);
    void GatherScreens(Scene& scene, const GlyphSource* glyphs);
    void ScreenElement(const Transform& t, const GlyphSource* glyphs, float scale);
    void PushQuad(std::vector<SpriteVertex>& out, const Vec3 corners[4], Vec2 uv0, Vec2 uv1, const Color& c,
                  const Color& c2, const Vec4& params);
    void PushText(std::vector<SpriteVertex>& out, const char* text, std::size_t len,
                  const GlyphSource& glyphs, const Vec3& origin, const Vec3& right, const Vec3& up,
                  float size, float boxWidth, int align, const Color& color, const Color& outline,
                  bool withOutline);

    Vec3 billboardRight_{1, 0, 0};
    Vec3 billboardUp_{0, 1, 0};
    std::vector<const Canvas*> canvasOrder_;
};

}  // namespace rs
