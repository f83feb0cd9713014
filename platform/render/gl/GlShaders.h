#pragma once

namespace rs {

// The three GLSL ES 3.00 programs: instanced lit meshes, the sky gradient, and sprites (glyphs,
// panels, particles, trails).
struct GlShaders {
    static const char* MeshVertex();
    static const char* MeshFragment();
    static const char* SkyVertex();
    static const char* SkyFragment();
    static const char* SpriteVertex();
    static const char* SpriteFragment();
    // Compiles and links; 0 (with a log line) on failure.
    static unsigned Program(const char* vertex, const char* fragment, const char* name);
};

}  // namespace rs
