#pragma once
// Shared by the tween tests: a scene fixture with vector comparisons. Durations of 0.3 s are
// 18 headless frames; after 9 of them the default ease-out-quad stands at 0.75 of the way.
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/Tweens.h"
#include "support/SceneFixture.h"

namespace rs::test {

inline ::testing::AssertionResult Near(const Vec4& actual, const Vec4& expected, float eps = 1e-4f) {
    for (int i = 0; i < 4; ++i)
        if (!(std::abs(actual[i] - expected[i]) <= eps))
            return ::testing::AssertionFailure()
                   << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
                   << ") is not (" << expected.x << ", " << expected.y << ", " << expected.z << ", "
                   << expected.w << ")";
    return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    return Near(Vec4(actual, 0.0f), Vec4(expected, 0.0f), eps);
}
// Rotations compared by what they do to a probe vector (q and -q are the same rotation).
inline ::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected, float eps = 1e-4f) {
    const Vec3 probe(0.3f, 0.5f, 0.8f);
    return Near(actual * probe, expected * probe, eps);
}

class TweenFixture : public SceneFixture {
  protected:
    static constexpr float kDuration = 0.3f;
    static constexpr int kFrames = 18;    // kDuration in headless frames
    static constexpr float kMid = 0.75f;  // ease-out-quad at half time

    int Running() { return Tweens::RunningCount(scene()); }
};

}  // namespace rs::test
