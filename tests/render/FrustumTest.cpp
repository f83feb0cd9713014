// Leaving out what is off screen must never leave out anything the player would see.
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRegistry.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

class FrustumTest : public test::SceneFixture {};

// Whether any of a grid of points on the unit cube's surface lands inside the clip volume.
bool AnyPointInView(const Mat4& viewProjection, const Mat4& model) {
    // Walks a 5 x 5 x 5 grid. True proves the box is in view, but false proves nothing, because a
    // box can cross the view between two sample points. The caller may therefore rely on the true
    // answer alone.
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            for (int k = 0; k <= 4; ++k) {
                if (i != 0 && i != 4 && j != 0 && j != 4 && k != 0 && k != 4) continue;  // the surface only
                // Indices 0 to 4 give -0.5 to 0.5 in steps of 0.25, so i = 3 is x = 0.25.
                const Vec4 local(-0.5f + 0.25f * i, -0.5f + 0.25f * j, -0.5f + 0.25f * k, 1.0f);
                const Vec4 clip = viewProjection * model * local;
                // Comparing with w, not dividing by it, keeps points at or behind the eye, where w
                // is not positive, from counting as visible.
                if (clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w &&
                    std::abs(clip.z) <= clip.w)
                    return true;
            }
    return false;
}

TEST_F(FrustumTest, NothingOnScreenIsLeftOutAndWhatIsBehindTheCameraIs) {
    Object& camObject = Make("Main Camera");
    camObject.SetTag("MainCamera");
    camObject.transform().SetPosition({0, 6.6f, -7.6f});
    camObject.transform().SetEulerAngles({30, 0, 0});
    auto& cam = camObject.AddComponent<Camera>();
    Step();
    const Mat4 vp = cam.ProjectionMatrix(540.0f / 960.0f) * cam.ViewMatrix();
    const Frustum frustum(vp);
    MeshBuilder geometry;
    std::vector<MeshBucketRange> buckets;
    MeshRegistry::Build(geometry, buckets);
    const float box = buckets[static_cast<std::size_t>(MeshRegistry::Bucket(Meshes::Box, 1, 0))].radius;
    // A fixed seed gives the same boxes on each run, so a failure can be repeated.
    Random::InitState(77);
    int seen = 0, culled = 0;
    for (int n = 0; n < 4000; ++n) {
        const Vec3 at(Random::Range(-40.0f, 40.0f), Random::Range(-10.0f, 30.0f),
                      Random::Range(-30.0f, 200.0f));
        // Depth goes up to 40, so some boxes have a centre well off screen and an end still in
        // view, which a test of the centre alone would drop.
        const Vec3 scale(Random::Range(0.05f, 6.0f), Random::Range(0.05f, 6.0f), Random::Range(0.05f, 40.0f));
        const Vec3 turn(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f),
                        Random::Range(0.0f, 360.0f));
        const Mat4 model = glm::translate(Mat4(1.0f), at) * glm::mat4_cast(EulerToQuat(turn)) *
                           glm::scale(Mat4(1.0f), scale);
        const bool touches = frustum.Touches(at, BoundingRadius(model, box));
        if (AnyPointInView(vp, model)) {
            ++seen;
            EXPECT_TRUE(touches) << "a box at (" << at.x << ", " << at.y << ", " << at.z
                                 << ") on screen was left out";
        }
        if (!touches) ++culled;
    }
    // Without these two counts the loop could pass with no box ever in view, or with a frustum
    // that accepts everything.
    EXPECT_GT(seen, 200);
    EXPECT_GT(culled, 200) << "off-screen boxes are left out";
    const Mat4 behind = glm::translate(Mat4(1.0f), Vec3(0, 6, -20));
    EXPECT_FALSE(frustum.Touches(Vec3(0, 6, -20), BoundingRadius(behind, box)));
}

}  // namespace
}  // namespace rs
