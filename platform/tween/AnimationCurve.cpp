/*
 * Builds curves from keys and evaluates them by finding the two keys around a time and blending
 * their values and slopes. Evaluate searches by halves, so the keys must be in time order; the
 * constructor sees to that, but code that changes the public `keys` must call SortKeys itself.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>

namespace rs {

AnimationCurve::AnimationCurve(RecycledVector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    SortKeys();
}

AnimationCurve AnimationCurve::Linear() {
    return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

AnimationCurve AnimationCurve::EaseInOut() {
    return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

void AnimationCurve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (!(time > keys.front().time)) return keys.front().value;  // also NaN
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; the segment runs from the key before it.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    // The two returns above leave a time strictly between the first and last key, so `after` is
    // neither begin nor end. Where inner keys share a time, the last of them becomes k0, which
    // makes the curve jump there.
    const Keyframe& k1 = *after;
    const Keyframe& k0 = *(after - 1);
    const float span = k1.time - k0.time;
    if (span <= 0.0f) return k1.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor `span`. EaseInOut at
    // 0.25 has h01 = 0.15625 and flat tangents, so it answers 0.15625; Linear adds 0.140625 and
    // -0.046875 for its slopes and answers 0.25.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace rs
