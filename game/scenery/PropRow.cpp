/*
 * Lays out scenery props in two jittered rows along +z when the object wakes. Awake seeds the
 * row's own generator, and each placement draws from Next for its kind, place, turn and size. The
 * order of those draws is part of the layout: adding, removing or swapping one changes the props
 * that follow for the same seed.
 */
#include "game/scenery/PropRow.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"

namespace rs {

float PropRow::Next() {
    // xorshift32: the layout's own sequence.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the upper 24 bits, which a float holds exactly. The largest result is (2^24 - 1) /
    // 2^24, so 1 is never reached.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void PropRow::Awake() {
    state_ = static_cast<std::uint32_t>(seed) * 2654435761u + 0x9E3779B9u;
    // Zero is the one state xorshift cannot leave: every draw would be 0.
    if (state_ == 0) state_ = 1;
    // Written as "not above zero" so that a NaN is turned away too.
    if (props.empty() || !(spacing > 0.0f) || !(length > 0.0f)) {
        Log::Printf("prop row '%s' has no props, spacing or length; it lays out nothing",
                    object().name().c_str());
        return;
    }
    const Vec3 start = transform().Position();
    // With length 200 and spacing 8, z takes 26 values from 0 to 200, which gives up to 52 props.
    for (float z = 0.0f; z <= length && made_ < kMostProps; z += spacing) {
        for (const float side : {-1.0f, 1.0f}) {
            if (made_ >= kMostProps) break;
            // The remainder keeps the index in range even if the product rounds up to the number
            // of props.
            const ObjectTemplate& kind =
                props[static_cast<std::size_t>(Next() * static_cast<float>(props.size())) % props.size()];
            if (!kind) continue;
            // With `sideOffset` 7 and `spread` 4, a prop stands 7 to 11 from the middle.
            const float x = side * (sideOffset + spread * Next());
            // Shifts by up to 0.3 of the spacing either way: 2.4 at spacing 8, so neighbours on
            // one side stay at least 3.2 apart along z.
            const float along = z + (Next() - 0.5f) * 0.6f * spacing;
            const Vec3 at(start.x + x, start.y, start.z + along);
            const Quat turn = EulerToQuat(Vec3(0.0f, 360.0f * Next(), 0.0f));
            Object* prop = scene().Instantiate(kind, at, turn, &transform());
            if (!prop) continue;
            const float size = scaleRange.x + (scaleRange.y - scaleRange.x) * Next();
            // Multiplies the template's own scale, so kinds of different size keep their
            // proportions.
            prop->transform().SetLocalScale(prop->transform().LocalScale() * size);
            ++made_;
        }
    }
}

RS_REGISTER_COMPONENT(PropRow) {
    type.Field("props", &PropRow::props)
        .Field("length", &PropRow::length)
        .Field("spacing", &PropRow::spacing)
        .Field("sideOffset", &PropRow::sideOffset)
        .Field("spread", &PropRow::spread)
        .Field("scaleRange", &PropRow::scaleRange)
        .Field("seed", &PropRow::seed, FieldRange{0, 1e9})
        .Rule([](const PropRow& p, SetupReport& r) {
            r.RequireCount(p.props.size(), 1, "props");
            r.Require(p.spacing > 0.0f, "spacing", "props need a spacing above 0");
            // The lower bound on the divisor avoids dividing by a spacing of 0, which the rule
            // above reports.
            r.Require(p.length >= 0.0f && p.length / std::max(p.spacing, 1e-3f) * 2.0f <= PropRow::kMostProps,
                      "length",
                      "at most " + std::to_string(PropRow::kMostProps) +
                          " props: a shorter row or a wider spacing");
            r.Require(p.scaleRange.x > 0.0f && p.scaleRange.x <= p.scaleRange.y, "scaleRange",
                      "a size range above 0, smallest first");
            for (const ObjectTemplate& t : p.props) {
                if (!r.Require(static_cast<bool>(t), "props", "every prop must name a template")) continue;
                r.Require(t.root->GetComponentsInChildren<Collider>().empty(), "props",
                          "prop '" + t.name + "' is only looked at: it must have no collider");
            }
        });
}

}  // namespace rs
