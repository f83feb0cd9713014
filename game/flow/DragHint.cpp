/*
 * Swings the hand on a sine about its laid-out place while watching the pointer, and switches its
 * own object off once a press has moved far enough sideways.
 */
#include "game/flow/DragHint.h"

#include <cmath>

#include "game/level/Progress.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"

namespace rs {

void DragHint::Awake() {
    if (kProgress.level.Get() != 1) {
        object().SetActive(false);
        return;
    }
    // Taken before Update first moves the hand, since each frame's position is worked out from
    // this one.
    if (hand) handAt_ = hand->LocalPosition();
}

void DragHint::Update() {
    if (Input::PointerDown()) {
        pressed_ = true;
        pressX_ = Input::PointerViewport().x;
    } else if (!Input::PointerHeld()) {
        // Only a press seen going down here sets the start point, so a pointer already held when
        // the hint appears is not measured.
        pressed_ = false;
    } else if (pressed_ && std::abs(Input::PointerViewport().x - pressX_) >= dragDistance) {
        object().SetActive(false);  // the player knows how to steer
        return;
    }
    clock_ += Time::DeltaTime();
    // A zero period would divide by zero; at 1.6 the hand is furthest right after 0.4 s and back
    // in the middle at 0.8 s.
    if (hand && period > 0)
        hand->SetLocalPosition(
            {handAt_.x + swing * std::sin(360.0f * kDegToRad * clock_ / period), handAt_.y, handAt_.z});
}

RS_REGISTER_COMPONENT(DragHint) {
    type.Field("_hand", &DragHint::hand)
        .Field("swing", &DragHint::swing)
        .Field("period", &DragHint::period)
        .Field("dragDistance", &DragHint::dragDistance)
        .Rule([](const DragHint& h, SetupReport& r) {
            r.Require(h.hand != nullptr, "_hand", "the drag hint needs the hand that slides");
            r.Require(h.period > 0, "period", "the hand's slide needs a period above zero");
            r.Require(h.dragDistance > 0 && h.dragDistance < 1, "dragDistance",
                      "a drag counts after a share of the screen between 0 and 1");
        });
}

}  // namespace rs
