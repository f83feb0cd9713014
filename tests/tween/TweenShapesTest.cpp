/*
 * Checks the path a tween takes between its ends, for rotations, punches and jumps, as well as
 * where it lands. The tests mostly sample the transform after every frame and keep extremes or
 * peaks, since a wrong route can still finish at the right place. Others start a second tween
 * while the first runs, to show that the first is brought to its end before the new one reads its
 * start.
 */
#include <algorithm>

#include "tween/TweenFixture.h"

namespace rs {
namespace {

using test::Near;
using test::SameRotation;

class TweenShapesTest : public test::TweenFixture {};

TEST_F(TweenShapesTest, TwoAdditiveTurnsAFrameApartEndExactlyTwoStepsOn) {
    Object& ring = Make("ring");
    Transform& t = ring.transform();
    t.SetLocalEulerAngles({20, 0, 0});
    const Quat start = t.LocalRotation();
    // Complete puts a running turn on its end before the next one reads its start, so two turns
    // add up to 60 + 60 = 120 degrees. With Kill alone, the rest of the first turn would be lost.
    auto turn = [&] {
        Tweens::Complete(&t);
        Tweens::Kill(&t);
        Tweens::LocalRotate(t, {0, 0, 60}, 0.1f, RotateMode::LocalAxisAdd);
    };
    turn();
    StepSeconds(0.05);  // the second hit comes while the first turn runs
    turn();
    StepSeconds(0.2);
    // Multiplying on the right turns about the ring's own tilted axis. The other order would turn
    // about the parent's.
    EXPECT_TRUE(SameRotation(t.LocalRotation(), start * EulerToQuat({0, 0, 120})));
}

TEST_F(TweenShapesTest, RotationModesTakeTheirOwnWay) {
    Object& fast = Make("fast");
    Object& beyond = Make("beyond");
    // The parent's quarter turn makes world and local rotation differ, so mixing up the two spaces
    // would show in the result.
    Object& world = Make("world", &Make("turnedParent").transform());
    world.transform().Parent()->SetEulerAngles({0, 90, 0});
    Tweens::LocalRotate(fast.transform(), {0, 0, 350}, kDuration);  // -10 the short way
    Tweens::LocalRotate(beyond.transform(), {0, 0, 420}, kDuration,
                        RotateMode::FastBeyond360);  // a turn and 60
    Tweens::Rotate(world.transform(), {0, 0, 90}, kDuration, RotateMode::LocalAxisAdd);
    const Quat worldStart = world.transform().Rotation();
    float maxAngle = 0, fastMin = 360;
    for (int i = 0; i < kFrames; ++i) {
        Step();
        // The angle comes from glm in radians. Going straight from 0 to 60 would never exceed 60,
        // so coming near 180 proves the extra full turn.
        maxAngle = std::max(maxAngle, std::abs(glm::angle(beyond.transform().LocalRotation())) * kRadToDeg);
        const float z = fast.transform().LocalEulerAngles().z;
        // Euler z wraps at 360, so small angles are lifted by a turn: 0 counts as 360 and 350
        // stays. The short way keeps the result between 350 and 360, while the long way would pass
        // values such as 200.
        fastMin = std::min(fastMin, z < 180 ? z + 360 : z);
    }
    EXPECT_GE(fastMin, 349.9f) << "never swings the long way round";
    EXPECT_GT(maxAngle, 179.0f) << "passes through the half turn";
    EXPECT_TRUE(SameRotation(beyond.transform().LocalRotation(), EulerToQuat({0, 0, 60})));
    EXPECT_TRUE(SameRotation(world.transform().Rotation(), worldStart * EulerToQuat({0, 0, 90})));
}

TEST_F(TweenShapesTest, PunchOscillatesAndEndsOnItsStart) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    for (const Case c : {Case{10, 1.0f}, Case{3, 0.0f}, Case{10, 10.0f}}) {
        SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        Object& o = Make("o");
        o.transform().SetLocalScale(Vec3(2));
        o.transform().SetLocalPosition({1, 1, 1});
        Tweens::PunchScale(o.transform(), Vec3(0.5f), kDuration, c.vibrato, c.elasticity);
        // Both punches share one transform. The swing checks on the scale would fail if starting
        // this one ended the other.
        Tweens::PunchPosition(o.transform(), {0, 1, 0}, kDuration, c.vibrato, c.elasticity);
        float high = 2, low = 2;
        int crossings = 0;
        bool above = false;
        for (int i = 0; i < 10 * kFrames; ++i) {  // fine frames, to see every swing
            engine.Frame(kDuration / (10 * kFrames));
            const float s = o.transform().LocalScale().x;
            high = std::max(high, s);
            low = std::min(low, s);
            // Counts only upward passes, and the small margin keeps rounding noise around the rest
            // scale of 2 from counting as a swing.
            if ((s > 2.0001f) != above && s > 2.0001f) ++crossings;
            above = s > 2.0001f;
        }
        EXPECT_GT(high, 2.3f) << "swings out toward the punch";
        if (c.elasticity == 0.0f) {
            EXPECT_GE(low, 2.0f - 1e-5f) << "no swing back past the start";
        } else {
            EXPECT_LT(low, 1.9f) << "swings back past the start";
        }
        // At least 6 swings are asked for at vibrato 10, and 3 at vibrato 3.
        EXPECT_GE(crossings, std::min(c.vibrato, 6)) << "oscillates";
        EXPECT_EQ(o.transform().LocalScale(), Vec3(2));
        EXPECT_EQ(o.transform().LocalPosition(), Vec3(1, 1, 1));
    }
}

TEST_F(TweenShapesTest, PunchRestartedWhileRunningEndsOnTheOriginalValue) {
    Object& button = Make("button");
    button.transform().SetLocalScale(Vec3(1));
    int completions = 0;
    Tweens::PunchScale(button.transform(), Vec3(0.3f), 0.2f, 10, 1).OnComplete([&] { ++completions; });
    Step(2);
    // The restart proves something only if the first punch is away from its start at this moment.
    ASSERT_NE(button.transform().LocalScale(), Vec3(1));
    Tweens::PunchScale(button.transform(), Vec3(0.3f), 0.2f, 10, 1).OnComplete([&] { ++completions; });
    // Completing the first punch puts the scale back to 1 before the second reads it. Otherwise
    // the second would end on a mid-swing scale, and repeated presses would make the button drift.
    EXPECT_EQ(completions, 1) << "the running punch was completed first";
    StepSeconds(0.3);
    EXPECT_EQ(button.transform().LocalScale(), Vec3(1));
    EXPECT_EQ(completions, 2);
    // Completing a punch at once also lands on its start.
    Tweens::PunchScale(button.transform(), Vec3(0.3f), 0.2f);
    Step(1);
    Tweens::Complete(&button.transform());
    EXPECT_EQ(button.transform().LocalScale(), Vec3(1));
}

TEST_F(TweenShapesTest, JumpPeaksAtItsPowerAboveTheLineAtEachHopsMiddle) {
    Object& piece = Make("piece");
    piece.transform().SetPosition({0, 0, 0});
    const Vec3 end(6, 3, 12);
    Tweens::Jump(piece.transform(), end, 1.5f, 3, 0.6f).SetEase(Ease::Linear);
    // Starting below zero makes a hop that was never sampled fail the final check.
    float peak[3] = {-1, -1, -1};
    for (int i = 0; i < 36; ++i) {
        Step();
        const Vec3 p = piece.transform().Position();
        const float along = p.z / end.z;  // progress along the straight line
        EXPECT_NEAR(p.x, end.x * along, 1e-4f) << "only the height leaves the line";
        // In the middle of the first hop `along` is 1/6, so the line is at 3 / 6 = 0.5 and the
        // piece at 2.0, which leaves 1.5.
        const float height = p.y - end.y * along;
        // At the end `along` is 1 and would give index 3, past the array, hence the cap at 2.
        const int hop = std::min(2, static_cast<int>(along * 3));
        peak[hop] = std::max(peak[hop], height);
        // 36 frames over three hops are 12 each. Since i counts from 0, i = 5 is the state after
        // six frames, the middle of the first hop, and the others follow 12 frames apart.
        if (i == 5 || i == 17 || i == 29) {
            EXPECT_NEAR(height, 1.5f, 1e-4f) << "the middle of hop " << hop;
        }
    }
    for (float h : peak) EXPECT_NEAR(h, 1.5f, 1e-4f);
    EXPECT_TRUE(Near(piece.transform().Position(), end, 0));
}

}  // namespace
}  // namespace rs
