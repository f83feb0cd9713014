#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace rs {

class Scene;

// What the last drawn frame took.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;  // mesh parts drawn (one renderer of a two-part mesh counts twice)
    int shadows = 0;
    int texts = 0;           // 3D and screen texts
    int screenElements = 0;  // images and screen texts
    int particles = 0;
    int trailPoints = 0;
    std::int64_t frames = 0;
};

// Draws the active scene: the main camera's view, then every canvas over it.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void Draw(Scene& scene, Vec2 windowPixels) = 0;
    virtual RenderStats Stats() const = 0;
};

}  // namespace rs
