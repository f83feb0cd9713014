// The touch screen's fingers as the one pointer the game reads.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Input.h"

namespace rs {
namespace {

TEST(TouchTest, TheDragFollowsTheFingerThatPressedAndOtherFingersNeitherMoveNorReleaseIt) {
    Input::Reset();
    Input::SetScreenSize({100, 200});
    using F = Input::Finger;
    const struct {
        std::int64_t finger;
        F what;
        float x;
        bool held;      // after the frame
        float pointer;  // the pointer's x after the frame
    } steps[] = {
        {7, F::Down, 50, true, 50},  {9, F::Down, 90, true, 50},  // a second finger lands
        {9, F::Move, 95, true, 50},  {7, F::Move, 40, true, 40}, {9, F::Up, 95, true, 40},
        {7, F::Move, 30, true, 30},  {7, F::Up, 30, false, 30},  // the one that pressed lifts
        {9, F::Move, 80, false, 30},                             // one that pressed before it is no press
        {9, F::Down, 70, true, 70},                              // a new press is followed
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.finger) + " at " + std::to_string(s.x));
        Input::FeedFinger(s.finger, s.what, {s.x, 100});
        Input::BeginFrame();
        EXPECT_EQ(Input::PointerHeld(), s.held);
        EXPECT_FLOAT_EQ(Input::PointerPosition().x, s.pointer);
    }
    Input::Reset();
}

}  // namespace
}  // namespace rs
