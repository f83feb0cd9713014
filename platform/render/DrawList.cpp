/*
 * Turns the scene into one frame's draw data. Build empties the buffers, settles the view and the
 * light, then runs the gatherers; the view must come first, because they read cameraPosition,
 * projection, window and the billboard axes. Each gatherer walks one list of the RenderWorld,
 * skips what is removed or has nothing to show, and appends: meshes to buckets and shadows,
 * trails, particles and texts to worldSprites, canvases to screenSprites. Without a RenderWorld
 * the gatherers add nothing.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/GlyphSource.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ScreenLayout.h"
#include "platform/render/ScreenText.h"
#include "platform/render/Text3D.h"
#include "platform/render/TrailRenderer.h"

namespace rs {

namespace {

// The textures and sprites drawn by name; "" draws a plain colour and a rounded panel.
template <class T>
struct Named {
    const char* name;
    T value;
};
// Blob has no name here; GatherMeshes sets it directly for shadows.
constexpr Named<Pattern> kTextures[] = {{"checker", Pattern::Checker},
                                        {"stripes", Pattern::Stripes},
                                        {"grid", Pattern::Grid},
                                        {"bar", Pattern::Bar}};
// Glyph and SoftDot are left out: PushText and GatherParticles set them directly.
constexpr Named<SpriteMode> kSprites[] = {{"rounded", SpriteMode::RoundedRect},
                                          {"square", SpriteMode::Flat},
                                          {"circle", SpriteMode::Circle},
                                          {"coin", SpriteMode::Coin},
                                          {"ring", SpriteMode::Ring}};

// Compares text, not pointers, since name is a string_view. A name that is not in the table gives
// `otherwise` rather than an error.
template <class T, std::size_t N>
T Lookup(const Named<T> (&table)[N], std::string_view name, T otherwise) {
    for (const Named<T>& entry : table)
        if (name == entry.name) return entry.value;
    return otherwise;
}

// Reads the same table that Lookup searches, so one new table row makes a name both listed and
// drawable.
template <class T, std::size_t N>
NameSet NamesOf(const char* what, const Named<T> (&table)[N]) {
    NameSet names(what, /*emptyMeansNone=*/true);
    for (const Named<T>& entry : table) names.Add(entry.name);
    return names;
}

}  // namespace

Pattern PatternOf(const Material& m) {
    return Lookup(kTextures, m.mainTexture, Pattern::None);
}

// Built on the first call and shared from then on. A name added to this set alone still draws as
// Pattern::None, because PatternOf searches only kTextures.
NameSet& TextureNames() {
    static NameSet names = NamesOf("texture", kTextures);
    return names;
}

NameSet& SpriteNames() {
    static NameSet names = NamesOf("sprite", kSprites);
    return names;
}

// The space reserved here lets ordinary frames append without allocating. At six vertices a quad,
// 16384 vertices hold 2730 world quads; beyond that the vector grows.
DrawList::DrawList() {
    MatchRegistry();
    shadows.reserve(256);
    worldSprites.reserve(16384);
    screenSprites.reserve(8192);
    canvasOrder_.reserve(16);
}

// Must run before a bucket is indexed, as meshes may be registered after this list was made.
// Resizing upwards keeps the existing buckets, and reserve leaves those with room for 256 alone.
void DrawList::MatchRegistry() {
    const std::size_t n = static_cast<std::size_t>(MeshRegistry::BucketCount());
    if (buckets.size() == n) return;
    buckets.resize(n);
    for (auto& b : buckets) b.reserve(256);
}

void DrawList::Clear() {
    MatchRegistry();
    for (auto& b : buckets) b.clear();
    shadows.clear();
    worldSprites.clear();
    screenSprites.clear();
    // Resetting counts wipes the whole struct, so the running frame number is saved first and put
    // back one higher.
    const std::int64_t frames = counts.frames;
    counts = RenderStats{};
    counts.frames = frames + 1;
}

namespace {

// A usable camera tagged MainCamera wins wherever it stands in the list, so the loop can't stop at
// the first usable one; that one is only the fallback.
const Camera* ViewCamera(Scene& scene) {
    RenderWorld* w = scene.FindModule<RenderWorld>();
    if (!w) return nullptr;
    const Camera* any = nullptr;
    for (const Camera* c : w->cameras.items) {
        if (c->IsRemoved() || !c->enabled || !c->object().ActiveInHierarchy()) continue;
        if (c->object().CompareTag("MainCamera")) return c;
        if (!any) any = c;
    }
    return any;
}

}  // namespace

void DrawList::Build(Scene& scene, Vec2 windowPixels, const GlyphSource* glyphs) {
    Clear();
    window = windowPixels;
    // A window of zero height would divide by zero, so it counts as square.
    const float aspect = window.y > 0 ? window.x / window.y : 1.0f;
    Quat camRot = IdentityQuat();
    if (const Camera* cam = ViewCamera(scene)) {
        view = cam->ViewMatrix();
        projection = cam->ProjectionMatrix(aspect);
        cameraPosition = cam->transform().Position();
        camRot = cam->transform().Rotation();
    } else {  // no camera: a view from behind and above the origin
        cameraPosition = Vec3(0, 6, -8);
        view = glm::lookAtLH(cameraPosition, Vec3(0, 0, 6), Vec3(0, 1, 0));
        projection = glm::perspectiveLH_NO(60.0f * kDegToRad, aspect, 0.1f, 300.0f);
        // The view matrix turns world into camera space. Its conjugate turns the other way, which
        // is what the camera's own Rotation() gives in the branch above.
        camRot = glm::conjugate(glm::quat_cast(glm::mat3(view)));
    }
    // The camera's own z, x and y axes in world space. PixelsAcross measures depth along the
    // first; particles and 3D texts are laid out along the other two, so they face the camera.
    cameraForward = camRot * Vec3(0, 0, 1);
    billboardRight_ = camRot * Vec3(1, 0, 0);
    billboardUp_ = camRot * Vec3(0, 1, 0);

    const RenderSettings& rs = scene.Module<RenderSettings>();
    sky = rs.sky;
    ambient = rs.ambient;
    // A vector of no length can't be normalized, so a near-zero direction becomes straight down.
    lightDirection =
        glm::length(rs.lightDirection) > 1e-6f ? glm::normalize(rs.lightDirection) : Vec3(0, -1, 0);
    lightColor = rs.lightColor;
    fogColor = rs.fogColor;
    fogStart = rs.fogStart;
    // Keeps the fog range above zero: a start and end both at 50 give an end of 50.01.
    fogEnd = std::max(rs.fogEnd, rs.fogStart + 0.01f);

    GatherMeshes(scene, rs.groundHeight, rs.shadowStrength);
    GatherTrails(scene);
    GatherParticles(scene);
    GatherTexts(scene, glyphs);
    GatherScreens(scene, glyphs);
}

void DrawList::GatherMeshes(Scene& scene, float groundHeight, float shadowStrength) {
    RenderWorld* w = scene.FindModule<RenderWorld>();
    if (!w) return;
    for (const MeshRenderer* r : w->meshes.items) {
        if (r->IsRemoved() || !r->enabled || !r->object().ActiveInHierarchy()) continue;
        const Mat4& m = r->transform().LocalToWorld();
        // The first three columns are the object's axes in world space, so their lengths are its
        // scale along each, parents included.
        const Vec3 sx(m[0]), sy(m[1]), sz(m[2]);
        const float lx = glm::length(sx), ly = glm::length(sy), lz = glm::length(sz);
        if (lx < 1e-5f || ly < 1e-5f || lz < 1e-5f) continue;  // shrunk away
        const float* weights = r->BlendWeights();
        const MeshDefinition& mesh = MeshRegistry::Get(r->mesh);
        int detail = 0;
        if (mesh.roundDetail) {
            // The longest axis decides, so a stretched mesh gets the detail its longest side
            // needs.
            const float pixels = PixelsAcross(Vec3(m[3]), std::max({lx, ly, lz}));
            detail = pixels >= kFinePixels ? 0 : (pixels >= kCoarsePixels ? 1 : 2);
        }
        for (int part = 0; part < mesh.parts; ++part) {
            const Material* mat = r->MaterialForPart(part);
            // A part skipped here makes no instance, but the renderer may still cast its blob
            // shadow below.
            if (!mat || mat->shading == Shading::Sky) continue;
            // The reference holds only until the bucket next grows, so fill the instance before
            // adding another.
            MeshInstance& inst =
                buckets[static_cast<std::size_t>(BucketOf(r->mesh, part, detail))].emplace_back();
            inst.model = m;
            inst.color = mat->color;
            inst.color2 = mat->topColor;
            inst.texture = Vec4(mat->tiling, mat->offset);
            inst.params = Vec4(static_cast<float>(PatternOf(*mat)),
                               mat->shading == Shading::Unlit ? 1.0f : 0.0f, mat->GetFloat("_Health"), 0.0f);
            // Weights come as percentages: 50 becomes 0.5. A non-null pointer must lead to at
            // least three floats.
            inst.blend = weights ? Vec4(weights[0], weights[1], weights[2], 0) * 0.01f : Vec4(0);
            ++counts.meshInstances;
        }
        // A soft blob on the ground under things that stand on it or float above it.
        if (!r->castShadow || mesh.flat) continue;
        const Vec3 p(m[3]);
        // Half the height of a unit cube's bounding box after scale and rotation. Upright at scale
        // 1 it is 0.5; tilted 45 degrees about z, it is 0.5 * (0.707 + 0.707), about 0.71.
        const float halfHeight = 0.5f * (std::abs(sy.y) + std::abs(sx.y) + std::abs(sz.y));
        const float lift = p.y - halfHeight - groundHeight;
        // The small negative margin keeps the shadow of things sunk slightly into the ground.
        if (lift < -0.05f || lift > 8.0f) continue;
        // The wider of the x and z extents sets the blob, which grows with height. A unit cube has
        // radius 0.62; lifted by 2 its spread is 1.24, so the blob is about 1.54 across.
        const float radius =
            0.62f * std::max(std::abs(sx.x) + std::abs(sz.x), std::abs(sx.z) + std::abs(sz.z));
        const float spread = 1.0f + 0.12f * lift;
        MeshInstance& s = shadows.emplace_back();
        // Raised slightly above the ground so the two surfaces don't fight for the same depth.
        s.model = glm::scale(glm::translate(Mat4(1.0f), Vec3(p.x, groundHeight + 0.012f, p.z)),
                             Vec3(radius * 2.0f * spread, 1.0f, radius * 2.0f * spread));
        // The alpha falls evenly with lift: three quarters of shadowStrength at 2, nothing at 8,
        // where the cut-off above applies, so a rising object's shadow goes without a jump.
        s.color = Color(0.05f, 0.06f, 0.16f, shadowStrength * std::max(0.0f, 1.0f - lift / 8.0f));
        s.params = Vec4(static_cast<float>(Pattern::Blob), 1.0f, 0.0f, 0.0f);
        ++counts.shadows;
    }
}

// Depth is measured along the view direction, not as straight distance. With a 60 degree vertical
// field of view, projection[1][1] is about 1.73, so size 1 at depth 10 in a window 960 high gives
// 1.73 * 480 / 10, about 83 pixels: the middle detail.
float DrawList::PixelsAcross(const Vec3& centre, float size) const {
    const float depth = glm::dot(centre - cameraPosition, cameraForward);
    if (depth <= 0.01f) return 1e9f;  // at or behind the eye: treat as large
    return size * projection[1][1] * 0.5f * window.y / depth;
}

// Corners must come bottom-left, bottom-right, top-right, top-left: uv0 belongs to the first and
// uv1 to the third. There is no index buffer, so each quad costs six vertices.
void DrawList::PushQuad(std::vector<SpriteVertex>& out, const Vec3 c[4], Vec2 uv0, Vec2 uv1, const Color& col,
                        const Color& col2, const Vec4& params) {
    // Two triangles: 0 1 2, 0 2 3 (corners counter-clockwise on screen from the bottom-left).
    const Vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) out.push_back(SpriteVertex{c[i], uv[i], col, col2, params});
}

void DrawList::GatherParticles(Scene& scene) {
    RenderWorld* w = scene.FindModule<RenderWorld>();
    if (!w) return;
    const Vec4 params(static_cast<float>(SpriteMode::SoftDot), 0, 0, 0);
    for (const ParticleSystem* ps : w->particles.items) {
        // Neither the enabled flag nor the object's active state is asked here, so living
        // particles of a switched-off system are still drawn.
        if (ps->IsRemoved() || ps->AliveCount() == 0) continue;
        for (const Particle& p : ps->Particles()) {
            // Also guards the division by life below.
            if (p.life <= 0) continue;
            const float t = p.age / p.life;
            // Size and colour run from start to end with age: from 0.4 to 0, a quarter of the way
            // through life, gives 0.3 before sizeScale.
            const float size = Lerp(ps->startSize, ps->endSize, t) * p.sizeScale;
            if (size <= 0.0005f) continue;
            const Color c = glm::mix(ps->startColor, ps->endColor, t);
            const Vec3 r = billboardRight_ * (0.5f * size), u = billboardUp_ * (0.5f * size);
            const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                     p.position - r + u};
            PushQuad(worldSprites, corners, {0, 0}, {1, 1}, c, c, params);
            ++counts.particles;
        }
    }
}

void DrawList::GatherTrails(Scene& scene) {
    RenderWorld* w = scene.FindModule<RenderWorld>();
    if (!w) return;
    const Vec4 params(static_cast<float>(SpriteMode::Flat), 0, 0, 0);
    for (const TrailRenderer* tr : w->trails.items) {
        if (tr->IsRemoved() || !tr->enabled || !tr->object().ActiveInHierarchy()) continue;
        const std::size_t n = tr->PointCount();
        // One point makes no segment, and n - 1 divides below.
        if (n < 2) continue;
        counts.trailPoints += static_cast<int>(n);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Vec3 a = tr->PointAt(i).position, b = tr->PointAt(i + 1).position;
            // Square to both the segment and the line to the eye, so the ribbon turns its flat
            // side to the camera. It vanishes when the two points coincide or the segment points
            // at the eye; such a segment is skipped.
            Vec3 side = glm::cross(b - a, cameraPosition - a);
            const float len = glm::length(side);
            if (len < 1e-6f) continue;
            side /= len;
            // Runs from 0 at the first point to 1 at the last. Width follows it and alpha its
            // square: with three points, the middle one has half the width and a quarter of the
            // alpha.
            const float ta = static_cast<float>(i) / static_cast<float>(n - 1);
            const float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            const Vec3 sa = side * (0.5f * tr->width * ta), sb = side * (0.5f * tr->width * tb);
            const Vec3 corners[4] = {a - sa, a + sa, b + sb, b - sb};
            Color ca = tr->color, cb = tr->color;
            ca.w *= ta * ta;
            cb.w *= tb * tb;
            // Per-corner alpha: build the two triangles by hand.
            const SpriteVertex v[4] = {{corners[0], {0, 0}, ca, ca, params},
                                       {corners[1], {1, 0}, ca, ca, params},
                                       {corners[2], {1, 1}, cb, cb, params},
                                       {corners[3], {0, 1}, cb, cb, params}};
            static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
            for (int k : kOrder) worldSprites.push_back(v[k]);
        }
    }
}

// Lays out in units of the font size; `right` and `up` carry the real size and direction. The
// first pass measures the width that alignment needs, the second emits the quads. Each byte is one
// glyph, and both passes must skip the same unknown ones or the text shifts.
void DrawList::PushText(std::vector<SpriteVertex>& out, const char* text, std::size_t len,
                        const GlyphSource& glyphs, const Vec3& origin, const Vec3& right, const Vec3& up,
                        float size, float boxWidth, int align, const Color& color, const Color& outline,
                        bool withOutline) {
    float width = 0;
    GlyphQuad g;
    for (std::size_t i = 0; i < len; ++i)
        if (glyphs.Glyph(static_cast<unsigned char>(text[i]), g)) width += g.advance;
    const float box = size > 0 ? boxWidth / size : 0.0f;
    // Left is 0, right is 2, anything else is centred. For a box of 300 at size 50, box is 6; a
    // text 4 wide starts at -3, -1 or -2 respectively.
    float x = align == 0 ? -0.5f * box : (align == 2 ? 0.5f * box - width : -0.5f * width);
    // Puts the middle of the capitals, not the baseline, at the origin's height.
    const float baseline = -0.5f * glyphs.CapHeight();
    const Vec4 params(static_cast<float>(SpriteMode::Glyph), withOutline ? 0.3f : 0.0f, 0, 0);
    for (std::size_t i = 0; i < len; ++i) {
        if (!glyphs.Glyph(static_cast<unsigned char>(text[i]), g)) continue;
        if (g.visible) {
            const Vec3 corners[4] = {origin + right * (x + g.x0) + up * (baseline + g.y0),
                                     origin + right * (x + g.x1) + up * (baseline + g.y0),
                                     origin + right * (x + g.x1) + up * (baseline + g.y1),
                                     origin + right * (x + g.x0) + up * (baseline + g.y1)};
            PushQuad(out, corners, {g.u0, g.v0}, {g.u1, g.v1}, color, outline, params);
        }
        // Glyphs with nothing to draw still move the pen on.
        x += g.advance;
    }
}

void DrawList::GatherTexts(Scene& scene, const GlyphSource* glyphs) {
    RenderWorld* w = scene.FindModule<RenderWorld>();
    if (!w) return;
    const RenderSettings* settings = scene.FindModule<RenderSettings>();
    const float limit = settings ? settings->textDistance : 0.0f;
    for (const Text3D* t : w->texts.items) {
        if (t->IsRemoved() || !t->enabled || t->text.empty() || !t->object().ActiveInHierarchy()) continue;
        // A limit of zero or less means every distance. Squares are compared to spare the root: a
        // limit of 50 tests against 2500.
        if (limit > 0.0f) {
            const Vec3 d = t->transform().Position() - cameraPosition;
            if (glm::dot(d, d) > limit * limit) continue;
        }
        const Vec3 scale = t->transform().LossyScale();
        // Only the y scale counts, for width as well as height, and a mirrored object keeps its
        // text readable.
        const float size = t->fontSize * std::abs(scale.y);
        if (size <= 1e-5f) continue;
        // Counted before the glyph check, so the count is the same without a glyph source.
        ++counts.texts;
        if (!glyphs) continue;
        PushText(worldSprites, t->text.data(), t->text.size(), *glyphs, t->transform().Position(),
                 billboardRight_ * size, billboardUp_ * size, size, 0.0f, 1, t->color, t->outlineColor,
                 t->outline);
    }
}

void DrawList::GatherScreens(Scene& scene, const GlyphSource* glyphs) {
    RenderWorld* w = scene.FindModule<RenderWorld>();
    if (!w) return;
    canvasOrder_.clear();
    for (const Canvas* c : w->canvases.items) {
        if (c->IsRemoved() || !c->object().ActiveInHierarchy()) continue;
        // Insertion by sort order keeps creation order among equals and allocates nothing.
        auto it = canvasOrder_.end();
        while (it != canvasOrder_.begin() && (*(it - 1))->sortOrder > c->sortOrder) --it;
        // Orders 0, 5, 0 come out as first, third, second.
        canvasOrder_.insert(it, c);
    }
    const float scale = CanvasScale(window);
    for (const Canvas* c : canvasOrder_) ScreenElement(c->transform(), glyphs, scale);
}

// Adds an element's own quads before its children's, so children lie on top. An inactive object
// ends its whole branch, while one with a disabled image or text still has its children visited.
void DrawList::ScreenElement(const Transform& t, const GlyphSource* glyphs, float scale) {
    const Object& o = t.object();
    if (!o.ActiveInHierarchy()) return;
    const Image* img = o.GetComponent<Image>();
    const ScreenText* text = o.GetComponent<ScreenText>();
    if ((img && img->enabled) || (text && text->enabled && !text->text.empty())) {
        const glm::mat3 m = ElementToCanvas(t, window);
        const Vec2 half = window * 0.5f;
        // Canvas units start at the window's centre, pixels at its bottom-left. In a 540 x 960
        // window with scale 0.5, canvas point (100, 200) lands on pixel (320, 580).
        auto toPixels = [&](Vec2 local) {
            const Vec3 c = m * Vec3(local, 1.0f);
            return Vec3(half + Vec2(c.x, c.y) * scale, 0.0f);
        };
        const float ax = glm::length(Vec2(m[0])), ay = glm::length(Vec2(m[1]));
        if (img && img->enabled && ax > 1e-6f && ay > 1e-6f) {
            const Vec2 h = img->size * 0.5f;
            const Vec3 corners[4] = {toPixels({-h.x, -h.y}), toPixels({h.x, -h.y}), toPixels({h.x, h.y}),
                                     toPixels({-h.x, h.y})};
            const SpriteMode mode = Lookup(kSprites, img->sprite, SpriteMode::RoundedRect);
            const Vec2 px(img->size.x * ax * scale, img->size.y * ay * scale);
            // Capped at half the shorter side so that corners can't overlap: an image of 100 x 40
            // pixels gets at most 20.
            const float radius =
                std::min(img->cornerRadius * std::min(ax, ay) * scale, 0.5f * std::min(px.x, px.y));
            PushQuad(screenSprites, corners, {0, 0}, {1, 1}, img->color, img->color,
                     Vec4(static_cast<float>(mode), radius, px.x, px.y));
            ++counts.screenElements;
        }
        // Comes after the image, so an object's text lies over its own picture.
        if (text && text->enabled && !text->text.empty() && ax > 1e-6f && ay > 1e-6f) {
            ++counts.texts;
            ++counts.screenElements;
            if (glyphs) {
                const float fontSize = text->FittedFontSize(*glyphs);
                const Vec3 origin = toPixels({0, 0});
                const Vec3 right = Vec3(Vec2(m[0]) * scale * fontSize, 0);
                const Vec3 up = Vec3(Vec2(m[1]) * scale * fontSize, 0);
                // Here text->size.x and fontSize are both in the element's own units, as PushText
                // divides one by the other.
                PushText(screenSprites, text->text.data(), text->text.size(), *glyphs, origin, right, up,
                         fontSize, text->size.x, text->align, text->color, text->outlineColor, text->outline);
            }
        }
    }
    for (const Transform* child : t.Children()) ScreenElement(*child, glyphs, scale);
}

}  // namespace rs
