/*
 * Starts small coroutines on a stepped scene and checks on which frame they resume and what stops
 * them. Starting one runs it at once up to its first co_await, and the rest happens inside later
 * Step calls, so each routine reports through a pointer or a field that the test reads after
 * stepping. Frames last a sixtieth of a second, which makes the expected counts exact.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

class Runner : public Behaviour {};

Routine WaitThenMark(float seconds, long* resumedAtFrame) {
    co_await Wait(seconds);
    *resumedAtFrame = static_cast<long>(Time::FrameCount());
}

Routine NextFrameThenMark(long* resumedAtFrame) {
    co_await NextFrame();
    *resumedAtFrame = static_cast<long>(Time::FrameCount());
}

class RoutineTest : public test::SceneFixture {};

struct WaitCase {
    float seconds;
    long framesLater;  // resumes this many frames after the frame it was started in
};

TEST_F(RoutineTest, WaitResumesOnTheFirstFrameWhoseTimeReachesIt) {
    const WaitCase cases[] = {{0.0f, 1}, {0.01f, 1}, {1.0f / 60.0f, 1}, {0.02f, 2},
                              {0.1f, 6}, {0.5f, 30}, {1.15f, 69}};
    auto& runner = MakeWith<Runner>("runner");
    Step();
    for (const auto& c : cases) {
        long resumed = -1;
        const long started = static_cast<long>(Time::FrameCount());
        runner.StartRoutine(WaitThenMark(c.seconds, &resumed));
        // Two spare frames let a late resume show its real count, where a routine that never
        // resumed leaves -1 and a negative difference. Wait(0.02) needs two frames: one is 0.0167
        // s, two are 0.0333 s.
        Step(static_cast<int>(c.framesLater) + 2);
        EXPECT_EQ(resumed - started, c.framesLater) << "Wait(" << c.seconds << ")";
    }
    long resumed = -1;
    const long started = static_cast<long>(Time::FrameCount());
    runner.StartRoutine(NextFrameThenMark(&resumed));
    Step(3);
    EXPECT_EQ(resumed - started, 1);
}

Routine Counter(int* count) {
    for (;;) {
        ++*count;
        co_await Wait(0.1f);
    }
}

TEST_F(RoutineTest, DeactivatingTheRunnerStopsItsRoutineButShrinkingDoesNot) {
    auto& runner = MakeWith<Runner>("runner");
    Step();
    int count = 0;
    runner.StartRoutine(Counter(&count));
    EXPECT_EQ(count, 1) << "runs at once up to its first wait";
    runner.transform().SetLocalScale({0, 0, 0});
    StepSeconds(0.31);
    // One at the start, then one more after 6, 12 and 18 frames.
    EXPECT_EQ(count, 4);
    runner.object().SetActive(false);
    StepSeconds(1.0);
    EXPECT_EQ(count, 4);
    runner.object().SetActive(true);
    StepSeconds(1.0);
    EXPECT_EQ(count, 4) << "a stopped routine does not come back";
}

TEST_F(RoutineTest, TheRunnerNotTheOwnerDecidesWhenItStops) {
    auto& owner = MakeWith<Runner>("owner");
    auto& other = MakeWith<Runner>("other");
    Step();
    int count = 0;
    other.StartRoutine(Counter(&count));
    // Nothing was started on this object, so the count goes on: 1 at the start plus 2 in 0.2 s.
    owner.object().SetActive(false);
    StepSeconds(0.2);
    EXPECT_EQ(count, 3);
    scene().Destroy(other.object());
    StepSeconds(0.5);
    EXPECT_EQ(count, 3);
}

struct Repeater : Behaviour {
    int runs = 0;
    bool repeats = true;
    Routine Cycle() {
        ++runs;
        co_await Wait(0.25f);
        if (repeats) StartRoutine(Cycle());  // a fresh run of itself at its end
    }
};

TEST_F(RoutineTest, ARepeatingRoutineStartsAFreshRunAtItsEnd) {
    auto& r = MakeWith<Repeater>("r");
    Step();
    r.StartRoutine(r.Cycle());
    StepSeconds(1.0);
    // Runs begin at 0, 0.25, 0.5, 0.75 and 1 s, and the fifth is still in its wait, which leaves
    // one routine alive.
    EXPECT_EQ(r.runs, 5);
    EXPECT_EQ(scene().Routines().CountOf(&r), 1u) << "finished runs are freed";
}

}  // namespace
}  // namespace rs
