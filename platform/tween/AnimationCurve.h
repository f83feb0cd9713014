#pragma once
#include "platform/core/RecycledBlocks.h"

namespace rs {

// One key of a curve: the value at a time and the slopes arriving at and leaving the key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A designer-drawn curve: cubic Hermite segments between keys kept in time order. Before the
// first key it holds the first value, after the last key the last value. Used as a tween's ease
// (progress 0..1 in, eased progress out). Its keys take recycled blocks: every tween record keeps
// room for a curve, and a page of records made in play then takes a few slabs, not a block each.
class AnimationCurve {
  public:
    RecycledVector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(RecycledVector<Keyframe> keyframes);

    // A straight line from (0, 0) to (1, 1).
    static AnimationCurve Linear();
    // Flat at both ends: slow in, slow out, from (0, 0) to (1, 1).
    static AnimationCurve EaseInOut();

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    // Puts the keys in time order (keys of equal time keep their order).
    void SortKeys();
};

}  // namespace rs
