#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, RotationConventions) {
    // About +z, +x turns toward +y; about +y, +z turns toward +x.
    ExpectNear(EulerToQuat({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
    ExpectNear(EulerToQuat({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(EulerToQuat({90, 0, 0}) * Vec3(0, 1, 0), {0, 0, 1});
    // z first, then x, then y.
    const Quat q = EulerToQuat({30, 40, 50});
    const Quat expected = AngleAxis(40, {0, 1, 0}) * AngleAxis(30, {1, 0, 0}) * AngleAxis(50, {0, 0, 1});
    ExpectNear(q * Vec3(1, 2, 3), expected * Vec3(1, 2, 3));
}

TEST(MathTest, EulerRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 40, 50}, {350, 10, 200}, {-90 + 360, 0, 90}, {10, 270, 5}};
    for (const Vec3& e : cases) {
        const Vec3 back = QuatToEuler(EulerToQuat(e));
        ExpectNear(EulerToQuat(back) * Vec3(1, 2, 3), EulerToQuat(e) * Vec3(1, 2, 3), 1e-3f);
    }
    ExpectNear(QuatToEuler(EulerToQuat({30, 40, 50})), {30, 40, 50}, 1e-3f);
}

class TransformTest : public test::SceneFixture {};

TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
    Object& p = Make("p");
    Object& c = Make("c", &p.transform());
    p.transform().SetLocalPosition({10, 0, 0});
    p.transform().SetLocalEulerAngles({0, 90, 0});
    p.transform().SetLocalScale({2, 2, 2});
    c.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(c.transform().Position(), {12, 0, 0});
    ExpectNear(c.transform().LossyScale(), {2, 2, 2});
    c.transform().SetPosition({10, 5, 0});
    ExpectNear(c.transform().LocalPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalValues) {
    Object& a = Make("a");
    Object& b = Make("b");
    Object& c = Make("c");
    a.transform().SetLocalPosition({1, 0, 0});
    b.transform().SetLocalPosition({0, 5, 0});
    b.transform().SetLocalEulerAngles({0, 0, 90});
    b.transform().SetLocalScale({2, 2, 2});
    c.transform().SetParent(&a.transform(), false);
    c.transform().SetLocalPosition({0, 1, 0});
    const Vec3 world = c.transform().Position();
    const Quat rot = c.transform().Rotation();
    c.transform().SetParent(&b.transform(), true);
    ExpectNear(c.transform().Position(), world);
    ExpectNear(c.transform().Rotation() * Vec3(1, 0, 0), rot * Vec3(1, 0, 0));
    ExpectNear(c.transform().LossyScale(), {1, 1, 1});
    c.transform().SetParent(&a.transform(), false);
    ExpectNear(c.transform().Position(), a.transform().Position() + c.transform().LocalPosition());
}

TEST_F(TransformTest, EulerAnglesReadBackAsTheyWereSetEvenPastNinetyAboutX) {
    Object& o = Make("o");
    o.transform().SetLocalEulerAngles({120, 0, 0});
    ExpectNear(o.transform().LocalEulerAngles(), {120, 0, 0});
    o.transform().SetLocalEulerAngles({-60, 30, 400});
    ExpectNear(o.transform().LocalEulerAngles(), {300, 30, 40});
    o.transform().SetLocalRotation(EulerToQuat({120, 0, 0}));
    ExpectNear(EulerToQuat(o.transform().LocalEulerAngles()) * Vec3(1, 2, 3),
               EulerToQuat({120, 0, 0}) * Vec3(1, 2, 3));
}

}  // namespace
}  // namespace rs
