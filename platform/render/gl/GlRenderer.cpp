/*
 * Turns a scene into GL ES calls, one frame at a time, with the GPU objects made beforehand by
 * Init or RecreateGpu. Draw fills list_ from the scene; GatherVisible then culls and sorts its
 * instances into instances_ and uploads them in one go. The mesh passes read ranges of that one
 * buffer, given by opaqueCount_, clearCount_, firstShadow_ and shadowCount_. Opaque meshes come
 * first, then sky, see-through meshes, shadows and sprites, since the later ones are tested
 * against the depth, and blended over the colour, already there. With an offscreen target the
 * picture ends up in fbo_, where SavePng reads it.
 */
#include "platform/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/io/AssetPaths.h"
#include "platform/render/Frustum.h"
#include "platform/render/gl/GlShaders.h"

namespace rs {
namespace {

GLint U(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}
void Set3(unsigned p, const char* n, const Vec3& v) {
    glUniform3f(U(p, n), v.x, v.y, v.z);
}

// Whether an instance covers what is behind it wherever it is drawn (its colour, the bar's
// empty part and the blob have alpha).
bool IsOpaque(const MeshInstance& inst) {
    // The pattern travels as a float for the shader; adding a half before the cut rounds it, so
    // 1.9999 gives 2 and not 1.
    const int pattern = static_cast<int>(inst.params.x + 0.5f);
    if (pattern == static_cast<int>(Pattern::Blob)) return false;
    if (pattern == static_cast<int>(Pattern::Bar) && inst.color2.w < 1.0f) return false;
    return inst.color.w >= 1.0f;
}

}  // namespace

GlRenderer::GlRenderer() {
    // Starting room only: the vectors grow past it when needed, and clear() keeps their storage
    // from frame to frame.
    instances_.reserve(4096);
    opaqueKeys_.reserve(4096);
    clearKeys_.reserve(1024);
}

GlRenderer::~GlRenderer() {
    DeleteGpu();
}

// Every name is set back to 0 afterwards, so a second call does nothing more and CreateGpu can
// start from an empty state. The size and samples of the offscreen target are kept, because
// RecreateGpu needs them.
void GlRenderer::DeleteGpu() {
    // Names a new context does not know are ignored by it: this is safe after a lost context too.
    const GLuint programs[3] = {meshProgram_, skyProgram_, spriteProgram_};
    for (GLuint p : programs)
        if (p) glDeleteProgram(p);
    const GLuint vaos[3] = {meshVao_, spriteVao_, skyVao_};
    glDeleteVertexArrays(3, vaos);
    const GLuint buffers[2] = {instanceBuffer_, spriteBuffer_};
    glDeleteBuffers(2, buffers);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    const GLuint rbs[4] = {msColor_, msDepth_, color_, depth_};
    glDeleteRenderbuffers(4, rbs);
    meshProgram_ = skyProgram_ = spriteProgram_ = 0;
    meshVao_ = spriteVao_ = skyVao_ = 0;
    instanceBuffer_ = spriteBuffer_ = 0;
    instanceCapacity_ = spriteCapacity_ = 0;
    msFbo_ = msColor_ = msDepth_ = fbo_ = color_ = depth_ = 0;
    // A uniform location belongs to one linked program, so the kept one must be looked up again in
    // the next.
    meshUniformsSet_ = false;
    meshViewProj_ = -1;
    meshes_.Release();
}

bool GlRenderer::Init(const std::filesystem::path& fontFile) {
    // The result is dropped on purpose: without a font the renderer still works, and Draw passes a
    // null font to the list.
    font_.Load(fontFile);
    return CreateGpu();
}

bool GlRenderer::Init() {
    return Init(AssetPaths::FromEnvironment().ShippedFile(kShippedFont));
}

bool GlRenderer::RecreateGpu() {
    DeleteGpu();
    font_.Reupload();
    // A width of 0 means that no offscreen target was ever asked for. The wanted sample count is
    // passed, not the one received, so that the new context's own limit is applied to it.
    const bool made = CreateGpu() && (offW_ == 0 || UseOffscreen(offW_, offH_, offWanted_));
    Log::Printf("renderer: the GPU resources were made again (%s)", made ? "done" : "failed");
    return made;
}

bool GlRenderer::CreateGpu() {
    meshProgram_ = GlShaders::Program(GlShaders::MeshVertex(), GlShaders::MeshFragment(), "mesh");
    skyProgram_ = GlShaders::Program(GlShaders::SkyVertex(), GlShaders::SkyFragment(), "sky");
    spriteProgram_ = GlShaders::Program(GlShaders::SpriteVertex(), GlShaders::SpriteFragment(), "sprite");
    if (!meshProgram_ || !skyProgram_ || !spriteProgram_) return false;
    meshes_.Upload();

    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &spriteBuffer_);

    glGenVertexArrays(1, &meshVao_);
    glBindVertexArray(meshVao_);
    // The vertex array does not record this binding itself; each glVertexAttribPointer call stores
    // the buffer bound at that moment. The element buffer below is recorded directly, so meshVao_
    // must be bound first.
    glBindBuffer(GL_ARRAY_BUFFER, meshes_.VertexBuffer());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshes_.IndexBuffer());
    // Position, normal, uv, then the blend shapes' offsets (locations 12 to 14).
    const GLsizei stride = MeshBuilder::kFloatsPerVertex * sizeof(float);
    const GLint vertexSizes[3] = {3, 3, 2};
    const std::size_t vertexOffsets[3] = {0, 3, 6};
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, vertexSizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(vertexOffsets[a] * sizeof(float)));
    }
    // Each shape adds three floats after the first eight: shape 1 sits at location 13, 11 floats
    // or 44 bytes into the vertex.
    for (GLuint s = 0; s < MeshBuilder::kMaxBlendShapes; ++s) {
        glEnableVertexAttribArray(12 + s);
        glVertexAttribPointer(12 + s, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>((8 + 3 * s) * sizeof(float)));
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Locations 3 to 11 hold the instance data: four for the columns of the model matrix, five for
    // the other vectors. A divisor of 1 moves them on once per instance instead of once per
    // vertex.
    for (GLuint a = 3; a <= 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    BindInstanceAttributes(0);

    glGenVertexArrays(1, &spriteVao_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    const GLsizei ss = sizeof(SpriteVertex);
    const std::size_t offsets[5] = {offsetof(SpriteVertex, position), offsetof(SpriteVertex, uv),
                                    offsetof(SpriteVertex, color), offsetof(SpriteVertex, color2),
                                    offsetof(SpriteVertex, params)};
    const GLint sizes[5] = {3, 2, 4, 4, 4};
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsets[a]));
    }
    glBindVertexArray(0);
    return true;
}

// Points the instance attributes at the given instance of the buffer. ES 3.0 has no draw call that
// takes a base instance, so this shift stands in for it. meshVao_ and instanceBuffer_ must both be
// bound, as the pointers are stored in the one and refer to the other.
void GlRenderer::BindInstanceAttributes(std::size_t firstInstance) {
    const GLsizei is = sizeof(MeshInstance);
    const std::size_t base = firstInstance * sizeof(MeshInstance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, is,
                              reinterpret_cast<void*>(base + i * sizeof(Vec4)));
    const std::size_t rest[5] = {offsetof(MeshInstance, color), offsetof(MeshInstance, color2),
                                 offsetof(MeshInstance, texture), offsetof(MeshInstance, params),
                                 offsetof(MeshInstance, blend)};
    for (GLuint i = 0; i < 5; ++i)
        glVertexAttribPointer(7 + i, 4, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(base + rest[i]));
}

bool GlRenderer::UseOffscreen(int width, int height, int wantSamples) {
    // Remembered before anything can fail, for Draw, SavePng and RecreateGpu.
    offW_ = width;
    offH_ = height;
    offWanted_ = wantSamples;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Wanting 16 where the driver allows 8 gives 8; wanting 4 gives 4; zero or less turns
    // multisampling off.
    offSamples_ = wantSamples <= 0 ? 0 : (wantSamples < maxSamples ? wantSamples : maxSamples);
    bool msOk = true;
    if (offSamples_ > 0) {
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, offSamples_, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, offSamples_, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        msOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    // With multisampling, depth lives in the multisampled target and only colour is resolved, so
    // the plain target needs none of its own.
    if (offSamples_ == 0) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok || !msOk) Log::Printf("offscreen target %d x %d could not be made", width, height);
    return ok && msOk;
}

void GlRenderer::Draw(Scene& scene, Vec2 windowPixels) {
    // The offscreen size replaces the caller's, so that layout, viewport and blit agree. Without a
    // target, whatever framebuffer is bound stays in use.
    if (fbo_) {
        windowPixels = Vec2(static_cast<float>(offW_), static_cast<float>(offH_));
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
    }
    // Must come before GatherVisible, which asks for the radius of each bucket the list uses.
    if (meshes_.Stale()) meshes_.Upload();  // a mesh registered since the last frame
    list_.Build(scene, windowPixels, font_.Loaded() ? &font_ : nullptr);
    stats_ = list_.counts;
    stats_.drawCalls = 0;
    glViewport(0, 0, static_cast<GLsizei>(windowPixels.x), static_cast<GLsizei>(windowPixels.y));
    // glClear obeys the depth mask: if it were still off from earlier drawing, the old depth
    // values would survive.
    glDepthMask(GL_TRUE);
    glClearColor(list_.fogColor.x, list_.fogColor.y, list_.fogColor.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source of 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GatherVisible();
    DrawOpaqueMeshes();
    DrawSky();
    DrawSeeThroughMeshes();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_.Texture());
    DrawSprites(list_.worldSprites, list_.projection * list_.view, true);
    // One unit is one pixel, with the origin at the bottom left and y upwards, the same space in
    // which GlWindow reports the pointer.
    const Mat4 ortho = glm::orthoLH_NO(0.0f, windowPixels.x, 0.0f, windowPixels.y, -1.0f, 1.0f);
    DrawSprites(list_.screenSprites, ortho, false);
    // With no vertex array of ours bound, an overlay that binds an element buffer cannot change
    // the one kept in meshVao_.
    glBindVertexArray(0);
    if (overlay_) overlay_(list_.projection * list_.view, windowPixels);
    // The blit averages the samples into fbo_. ES 3.0 demands equal source and target rectangles
    // and formats for this, so it cannot scale as well.
    if (msFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(0, 0, offW_, offH_, 0, 0, offW_, offH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (fbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void GlRenderer::DrawSky() {
    // At the far plane, after the opaque meshes: the depth test leaves only the uncovered pixels.
    glEnable(GL_DEPTH_TEST);
    // Depth is cleared to the far plane's value, so a sky drawn exactly there would fail a strict
    // less-than test.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_);
    const Mat4 inv = glm::inverse(list_.projection * list_.view);
    glUniformMatrix4fv(U(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    Set3(skyProgram_, "uCamPos", list_.cameraPosition);
    Set3(skyProgram_, "uBottom", Vec3(list_.sky.color));
    Set3(skyProgram_, "uTop", Vec3(list_.sky.topColor));
    Set3(skyProgram_, "uFogColor", Vec3(list_.fogColor));
    // This vertex array has no attributes enabled; the three vertices get their positions without
    // any buffer.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::GatherVisible() {
    // Only what can be seen is sent: off-screen instances would cost vertex work all the same.
    // Opaque instances go nearest first, so that the depth test skips the shading of what they
    // hide; see-through ones farthest first, so that they blend over what is behind them.
    const Frustum frustum(list_.projection * list_.view);
    const Vec3 eye = list_.cameraPosition, forward = list_.cameraForward;
    opaqueKeys_.clear();
    clearKeys_.clear();
    for (std::size_t bucket = 0; bucket < list_.buckets.size(); ++bucket) {
        const std::vector<MeshInstance>& b = list_.buckets[bucket];
        for (std::size_t i = 0; i < b.size(); ++i) {
            const MeshInstance& inst = b[i];
            // The fourth column of the model matrix is its translation, so the bounding sphere is
            // centred on the mesh's own origin.
            const Vec3 centre(inst.model[3]);
            if (!frustum.Touches(centre,
                                 BoundingRadius(inst.model, meshes_.Part(static_cast<int>(bucket)).radius)))
                continue;
            // Depth is measured along the view, not as straight distance: with the eye at the
            // origin looking along z, a centre at (3, 0, 5) has depth 5.
            const DepthKey key{static_cast<std::uint32_t>(bucket), static_cast<std::uint32_t>(i),
                               glm::dot(centre - eye, forward)};
            if (IsOpaque(inst))
                opaqueKeys_.push_back(key);
            else
                clearKeys_.push_back(key);
        }
    }
    // The bucket comes before the depth because a bucket is one instanced draw and its instances
    // must lie side by side in the buffer.
    std::sort(opaqueKeys_.begin(), opaqueKeys_.end(), [](const DepthKey& a, const DepthKey& b) {
        return a.bucket != b.bucket ? a.bucket < b.bucket : a.depth < b.depth;
    });
    std::sort(clearKeys_.begin(), clearKeys_.end(), [](const DepthKey& a, const DepthKey& b) {
        return a.bucket != b.bucket ? a.bucket < b.bucket : a.depth > b.depth;
    });
    instances_.clear();
    // Both get an entry for every bucket, zeros included, since DrawBuckets takes the position in
    // the vector as the bucket number.
    opaqueCount_.assign(list_.buckets.size(), 0);
    clearCount_.assign(list_.buckets.size(), 0);
    for (const DepthKey& k : opaqueKeys_) {
        instances_.push_back(list_.buckets[k.bucket][k.index]);
        ++opaqueCount_[k.bucket];
    }
    for (const DepthKey& k : clearKeys_) {
        instances_.push_back(list_.buckets[k.bucket][k.index]);
        ++clearCount_[k.bucket];
    }
    // Equals the number of opaque and see-through instances together, so DrawOpaqueMeshes can take
    // 0 as nothing to draw but shadows.
    firstShadow_ = instances_.size();
    for (const MeshInstance& inst : list_.shadows)
        if (frustum.Touches(Vec3(inst.model[3]), BoundingRadius(inst.model, kPlaneBound)))
            instances_.push_back(inst);
    shadowCount_ = instances_.size() - firstShadow_;
    // Nothing is uploaded, and both mesh passes return early because the counts set above are
    // zero.
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(MeshInstance);
    // Twice the need is reserved, so a slowly growing scene seldom reallocates: needing 10000
    // bytes makes 20000, and the next allocation comes only beyond that. The buffer keeps its
    // name, so meshVao_ stays valid.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Sets all the state that both mesh passes share. It is called for each of them because DrawSky,
// which runs in between, changes the program and the vertex array. Face culling is left on, and
// the callers turn it off when done.
void GlRenderer::BeginMeshes() {
    glUseProgram(meshProgram_);
    if (!meshUniformsSet_) {
        // The view changes every frame; these are looked up once and kept.
        meshViewProj_ = U(meshProgram_, "uViewProj");
        meshUniformsSet_ = true;
    }
    const Mat4 vp = list_.projection * list_.view;
    glUniformMatrix4fv(meshViewProj_, 1, GL_FALSE, glm::value_ptr(vp));
    Set3(meshProgram_, "uLightDir", list_.lightDirection);
    Set3(meshProgram_, "uLightColor", Vec3(list_.lightColor));
    Set3(meshProgram_, "uAmbient", Vec3(list_.ambient));
    Set3(meshProgram_, "uFogColor", Vec3(list_.fogColor));
    Set3(meshProgram_, "uCamPos", list_.cameraPosition);
    glUniform2f(U(meshProgram_, "uFog"), list_.fogStart, list_.fogEnd);
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Left-handed view: faces wound counter-clockwise seen from outside appear clockwise.
    glFrontFace(GL_CW);
}

// Walks the buckets while first keeps pace with the instances already drawn, so the counts must be
// in the order in which GatherVisible filled the buffer. With counts 2, 0, 3 and first 10, bucket
// 0 starts at instance 10, bucket 1 is skipped and bucket 2 starts at 12.
void GlRenderer::DrawBuckets(const std::vector<std::size_t>& counts, std::size_t first) {
    for (std::size_t bucket = 0; bucket < counts.size(); ++bucket) {
        const std::size_t n = counts[bucket];
        if (n == 0) continue;
        const MeshBucketRange& r = meshes_.Part(static_cast<int>(bucket));
        BindInstanceAttributes(first);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(r.first * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(n));
        ++stats_.drawCalls;
        first += n;
    }
}

void GlRenderer::DrawOpaqueMeshes() {
    if (firstShadow_ == 0) return;
    BeginMeshes();
    glDisable(GL_BLEND);  // every pixel drawn here is opaque
    DrawBuckets(opaqueCount_, 0);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawSeeThroughMeshes() {
    // Equal sizes mean that nothing follows the opaque instances, neither see-through meshes nor
    // shadows.
    if (instances_.size() == opaqueKeys_.size()) return;
    BeginMeshes();
    DrawBuckets(clearCount_, opaqueKeys_.size());
    if (shadowCount_ > 0) {
        // Shadows are tested against depth but leave none, so overlapping ones blend instead of
        // cutting each other off.
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the shadows towards the viewer; lying in the same plane as the
        // ground, they would otherwise flicker against it.
        glPolygonOffset(-1.0f, -4.0f);
        const MeshBucketRange& r = meshes_.Part(DrawList::BucketOf(Meshes::Plane, 0));
        BindInstanceAttributes(firstShadow_);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(r.first * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(shadowCount_));
        ++stats_.drawCalls;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
}

// The vertices are drawn in the order given, as plain triangles without an index buffer. World and
// screen sprites share spriteBuffer_, so the second call overwrites the first one's data after its
// draw has been issued.
void GlRenderer::DrawSprites(const std::vector<SpriteVertex>& sprites, const Mat4& mvp, bool depthTest) {
    if (sprites.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    const std::size_t bytes = sprites.size() * sizeof(SpriteVertex);
    if (bytes > spriteCapacity_) {
        spriteCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sprites.data());
    glUseProgram(spriteProgram_);
    glUniformMatrix4fv(U(spriteProgram_, "uMvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform1i(U(spriteProgram_, "uAtlas"), 0);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // Sprites write no depth, so the transparent edges of one cannot hide another behind it.
    glDepthMask(GL_FALSE);
    glBindVertexArray(spriteVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites.size()));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

bool GlRenderer::SavePng(const std::string& path) {
    if (!fbo_) {
        Log::Printf("screenshot: nothing was drawn offscreen");
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(offW_) * static_cast<std::size_t>(offH_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows are packed without padding, as the stride of offW_ * 4 given to the PNG writer expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, offW_, offH_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Alpha is the fourth byte of each pixel; forcing it to 255 keeps image viewers from showing
    // blended places as transparent.
    for (auto i = 3u; i < pixels.size(); i += 4) pixels[i] = 255;
    // GL returns the bottom row first and PNG stores the top row first. The setting is global to
    // stb and stays on for later writes.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), offW_, offH_, 4, pixels.data(), offW_ * 4)) {
        Log::Printf("screenshot: could not write '%s'", path.c_str());
        return false;
    }
    return true;
}

}  // namespace rs
