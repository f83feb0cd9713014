#include <gtest/gtest.h>

#include "platform/render/FramePacer.h"

namespace rs {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacerTest, FramesStartOnePeriodApartWhateverEachOneTook) {
    FramePacer pacer(60);
    const Clock::duration p = pacer.Period();
    EXPECT_NEAR(std::chrono::duration<double>(p).count(), 1.0 / 60, 1e-9);
    const Clock::time_point t0{};
    EXPECT_EQ(pacer.WaitAfterFrame(t0), p);  // the first frame: one period from now
    // A 10 ms frame waits the rest of its period; an 18 ms one is late and does not wait; the
    // frame after it makes the lateness up, so frames keep starting one period apart on average.
    EXPECT_EQ(pacer.WaitAfterFrame(t0 + p + 10ms), p - 10ms);
    EXPECT_EQ(pacer.WaitAfterFrame(t0 + 2 * p + 18ms), 0ms);
    EXPECT_EQ(pacer.WaitAfterFrame(t0 + 2 * p + 20ms), 2 * p - 20ms);
}

TEST(FramePacerTest, ALoopFarBehindStartsAfreshAndARateBelowOneMeansSixty) {
    FramePacer pacer(30);
    Clock::time_point t{};
    EXPECT_EQ(pacer.WaitAfterFrame(t), pacer.Period());
    t += pacer.Period() + 500ms;  // a hitch of half a second
    EXPECT_EQ(pacer.WaitAfterFrame(t), 0ms);
    t += 1ms;
    EXPECT_EQ(pacer.WaitAfterFrame(t), pacer.Period() - 1ms) << "no burst of frames to catch up";
    pacer.SetRate(0);
    EXPECT_EQ(pacer.Period(), FramePacer(60).Period());
}

}  // namespace
}  // namespace rs
