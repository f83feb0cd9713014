#pragma once
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

namespace rs {

// Gathers every frame as the window would (cameras, batches, screens) without drawing: headless
// runs and tests. Draw calls are counted as the window's renderer would issue them.
class NullRenderer : public Renderer {
  public:
    void Draw(Scene& scene, Vec2 windowPixels) override;
    RenderStats Stats() const override { return stats_; }
    const DrawList& LastFrame() const { return list_; }

  private:
    DrawList list_;
    RenderStats stats_;
};

}  // namespace rs
