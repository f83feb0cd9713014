/*
 * Builds the frame's draw list and counts the calls it would take, issuing none.
 */
#include "platform/render/NullRenderer.h"

namespace rs {

void NullRenderer::Draw(Scene& scene, Vec2 windowPixels) {
    list_.Build(scene, windowPixels, nullptr);
    stats_ = list_.counts;
    stats_.drawCalls = 1;  // the sky
    // A bucket costs one call however many instances it holds.
    for (const auto& b : list_.buckets) stats_.drawCalls += b.empty() ? 0 : 1;
    stats_.drawCalls += list_.shadows.empty() ? 0 : 1;
    stats_.drawCalls += list_.worldSprites.empty() && stats_.texts == 0 ? 0 : 1;
    stats_.drawCalls += list_.screenSprites.empty() ? 0 : 1;
}

}  // namespace rs
