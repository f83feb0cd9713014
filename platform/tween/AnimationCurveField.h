#pragma once
// Lets components register an AnimationCurve as a designer field. A curve is written either as a
// list of keys, [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...] (tangents may be
// left out and are then 0; keys are put in time order), or as one of the names "linear" and
// "easeInOut".
#include "platform/io/FieldRegistry.h"
#include "platform/tween/AnimationCurve.h"

namespace rs {

bool ReadAnimationCurve(AnimationCurve& curve, const nlohmann::json& j, ReadContext& ctx);

template <>
struct FieldCodec<AnimationCurve> {
    static constexpr bool kHoldsRefs = false;
    static bool Read(AnimationCurve& v, const nlohmann::json& j, ReadContext& ctx) {
        return ReadAnimationCurve(v, j, ctx);
    }
    static void Remap(AnimationCurve&, const RemapTable&) {}
};

}  // namespace rs
