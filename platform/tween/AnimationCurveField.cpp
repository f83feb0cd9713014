/*
 * Turns the JSON form of a curve, a name or a list of keys, into an AnimationCurve and reports
 * faults through the ReadContext. The list is read into a vector of its own, and the caller's
 * curve is replaced only when every key was read without a fault. A failed read therefore leaves
 * the curve as it was.
 */
#include "platform/tween/AnimationCurveField.h"

namespace rs {
namespace {

// Goes on after a bad member, so one load reports all the faults of a key. The key may be left
// partly filled when this answers false.
bool ReadKey(Keyframe& key, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a curve key must be an object with \"time\" and \"value\", found " + JsonTypeName(j));
        return false;
    }
    struct Member {
        const char* name;
        float* out;
        bool required;
    };
    const Member members[] = {{"time", &key.time, true},
                              {"value", &key.value, true},
                              {"inTangent", &key.inTangent, false},
                              {"outTangent", &key.outTangent, false}};
    bool ok = true;
    for (const Member& m : members) {
        auto it = j.find(m.name);
        if (it == j.end()) {
            if (m.required) {
                ctx.Error(std::string("a curve key needs \"") + m.name + "\"");
                ok = false;
            }
            // A tangent left out keeps the 0 that Keyframe starts with.
            continue;
        }
        if (!ReadFloatValue(*it, *m.out)) {
            ctx.Error(std::string("\"") + m.name + "\" must be a number within range, found " + it->dump());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

bool ReadAnimationCurve(AnimationCurve& curve, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name == "linear") {
            curve = AnimationCurve::Linear();
            return true;
        }
        if (name == "easeInOut") {
            curve = AnimationCurve::EaseInOut();
            return true;
        }
        std::string message = "unknown curve \"";
        message += name;
        message += "\" (expected \"linear\", \"easeInOut\" or a list of keys)";
        ctx.Error(message);
        return false;
    }
    if (!j.is_array()) {
        ctx.Error("expected a curve (a list of keys, \"linear\" or \"easeInOut\"), found " + JsonTypeName(j));
        return false;
    }
    // An empty list is accepted and gives a curve without keys, which evaluates to 0.
    RecycledVector<Keyframe> keys(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string where = "[";
        where += std::to_string(i);
        where += ']';
        // Puts the key's index into the path for as long as ReadKey runs, so its errors point to
        // the right key.
        PathScope scope(ctx, where);
        // ReadKey stands before `&& ok` so that it still runs after an earlier key has failed.
        ok = ReadKey(keys[i], j[i], ctx) && ok;
    }
    if (ok) curve = AnimationCurve(std::move(keys));
    return ok;
}

}  // namespace rs
