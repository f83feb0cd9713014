#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/NameSet.h"
#include "platform/core/RecycledBlocks.h"

namespace rs {

// How a material is lit: by the scene's light and ambient, flat (its colour as is), or as the sky
// (a vertical gradient from `color` at the horizon to `topColor` overhead).
enum class Shading { Lit, Unlit, Sky };

// A renderer's look: colour, a main texture with tiling and offset, and named shader floats.
// Main textures are drawn procedurally by name: "checker", "stripes", "grid", "bar" (a fill bar
// whose filled share is the float "_Health"), "" for a plain colour. Its texts and lists take recycled
// blocks, so copying a material in play (a renderer copied with its object) takes nothing from the heap.
struct Material {
    RecycledString name;
    Color color{1, 1, 1, 1};
    Color topColor{1, 1, 1, 1};  // the sky's colour overhead; the pattern's second colour
    Shading shading = Shading::Lit;
    RecycledString mainTexture;
    Vec2 tiling{1, 1};
    Vec2 offset{0, 0};
    RecycledVector<std::pair<RecycledString, float>> floats;

    // 0 for a float the material does not have.
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;
    // Adds the float when it is new (no allocation when it exists).
    void SetFloat(std::string_view name, float value);
    void SetTextureOffset(Vec2 o) { offset = o; }
    Vec2 TextureOffset() const { return offset; }
    void SetTextureScale(Vec2 t) { tiling = t; }
    Vec2 TextureScale() const { return tiling; }
    void SetColor(const Color& c) { color = c; }
};

// The main textures the renderer draws ("checker", "stripes", "grid", "bar").
NameSet& TextureNames();

}  // namespace rs
