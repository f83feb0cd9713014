/*
 * Maps a tween's linear progress to eased progress with closed formulas. The end values are
 * settled before the switch, so the formulas see only t strictly between 0 and 1. The Out shapes
 * work on u, the progress still to go.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace rs {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness, meeting at 1 where the bounces touch. At t = 0.5 the second
// applies: 7.5625 * (0.5 - 0.54545)^2 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    // Needed for an exact end: the OutElastic formula itself would give about 1.0005 at t = 1.
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            // Overshoots before settling: at t = 0.5 it is already about 1.088.
            return 1.0f - c3 * u * u * u + c1 * u * u;
        }
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

}  // namespace rs
