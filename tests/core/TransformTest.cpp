/*
 * Checks the rotation maths, then the poses of transforms in a parent chain: world values, change
 * detection, cached matrices, reparenting and Euler angles. Rotations are mostly compared by
 * turning a vector, because different angles or quaternions can stand for the same rotation. The
 * scene tests build small trees with Make, change local or world values, and read the result back
 * through the chain. Those that loop over cases call Reload first, so that each case works on
 * transforms of its own.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

// Compares each component on its own, within eps, as rotations and products of matrices leave
// rounding errors.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, RotationConventions) {
    // About +z, +x turns toward +y; about +y, +z turns toward +x.
    ExpectNear(EulerToQuat({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
    ExpectNear(EulerToQuat({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    // The third axis of the convention: about +x, +y turns toward +z.
    ExpectNear(EulerToQuat({90, 0, 0}) * Vec3(0, 1, 0), {0, 0, 1});
    // z first, then x, then y.
    const Quat q = EulerToQuat({30, 40, 50});
    // The rightmost factor acts first, so this turns 50 about z, then 30 about x, then 40 about y.
    // The vector (1, 2, 3) lies on no axis, so another order would give another result.
    const Quat expected = AngleAxis(40, {0, 1, 0}) * AngleAxis(30, {1, 0, 0}) * AngleAxis(50, {0, 0, 1});
    ExpectNear(q * Vec3(1, 2, 3), expected * Vec3(1, 2, 3));
}

TEST(MathTest, EulerRoundTrip) {
    // The fourth case has x at 270, where the y and z turns share one axis and many pairs of
    // angles give the same rotation. The loop therefore compares turned vectors, not angles.
    const Vec3 cases[] = {{0, 0, 0}, {30, 40, 50}, {350, 10, 200}, {-90 + 360, 0, 90}, {10, 270, 5}};
    for (const Vec3& e : cases) {
        const Vec3 back = QuatToEuler(EulerToQuat(e));
        ExpectNear(EulerToQuat(back) * Vec3(1, 2, 3), EulerToQuat(e) * Vec3(1, 2, 3), 1e-3f);
    }
    // With x well inside ninety degrees, the angles themselves must come back.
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
    // Scale, then turn, then move: (0, 0, 1) doubles to (0, 0, 2), turns about y to (2, 0, 0), and
    // the parent's position makes it (12, 0, 0).
    ExpectNear(c.transform().Position(), {12, 0, 0});
    ExpectNear(c.transform().LossyScale(), {2, 2, 2});
    // The way back: (10, 5, 0) less the parent's position is (0, 5, 0), the turn about y leaves it
    // alone, and halving for the scale gives 2.5.
    c.transform().SetPosition({10, 5, 0});
    ExpectNear(c.transform().LocalPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, APoseWatchSeesEveryChangeOfTheWorldPose) {
    // A grandchild watched: each change to it, a parent, or its place in the tree is seen, even
    // when the pose was not read in between (the chain already marked) or the pose comes out the
    // same (a turn undone by the next one). Setting the very values it holds is no change.
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below capture nothing and get the four
        // transforms as arguments.
        void (*change)(Transform& grandparent, Transform& parent, Transform& watched, Transform& other);
    };
    const Case cases[] = {
        {"its own position",
         [](Transform&, Transform&, Transform& w, Transform&) {
             w.SetLocalPosition({0, 1, 0});
         }},
        {"its own rotation, turned and back",
         [](Transform&, Transform&, Transform& w, Transform&) {
             const Quat was = w.LocalRotation();
             w.SetLocalEulerAngles({0, 30, 0});
             w.SetLocalRotation(was);
         }},
        {"its scale",
         [](Transform&, Transform&, Transform& w, Transform&) {
             w.SetLocalScale({2, 2, 2});
         }},
        {"the grandparent, twice unread",
         [](Transform& g, Transform& p, Transform&, Transform&) {
             p.SetLocalPosition({0, 0, 1});
             g.SetLocalPosition({5, 0, 0});
         }},
        {"a new parent", [](Transform&, Transform&, Transform& w, Transform& o) { w.SetParent(&o, false); }},
        {"a parent on its own",
         [](Transform&, Transform&, Transform& w, Transform&) { w.SetParent(nullptr, true); }},
    };
    for (const Case& c : cases) {
        Reload();
        Transform& g = Make("g").transform();
        Transform& p = Make("p", &g).transform();
        Transform& w = Make("w", &p).transform();
        Transform& o = Make("o").transform();
        PoseWatch watch;
        // A watch that has recorded nothing must report a change, so its first user does the work
        // once.
        EXPECT_FALSE(watch.Unchanged(w)) << "nothing seen yet";
        // Brings the world matrix up to date before the watch records it.
        w.LocalToWorld();
        watch.Seen(w);
        o.SetLocalPosition({1, 1, 1});
        g.LocalToWorld();
        EXPECT_TRUE(watch.Unchanged(w)) << "reading or moving others changes nothing";
        c.change(g, p, w, o);
        EXPECT_FALSE(watch.Unchanged(w)) << c.what;
        w.LocalToWorld();
        // Reading the pose clears no change for the watch; only Seen() does. Otherwise one reader
        // could hide a change from another.
        EXPECT_FALSE(watch.Unchanged(w)) << c.what << ", read again";
        watch.Seen(w);
        EXPECT_TRUE(watch.Unchanged(w)) << c.what << ", seen";
        // Setters given the values already held must not count as changes, neither on the watched
        // transform nor on its parent.
        w.SetLocalPosition(w.LocalPosition());
        w.SetLocalRotation(w.LocalRotation());
        w.SetLocalScale(w.LocalScale());
        p.SetLocalPosition(p.LocalPosition());
        EXPECT_TRUE(watch.Unchanged(w)) << c.what << ", then set to the values it holds";
    }
}

TEST_F(TransformTest, KeptMatricesMatchAFreshChainAfterAnyOrderOfChanges) {
    // The world matrix is made again in part when only a position changed since, and the inverse is
    // kept until the pose changes: after every mix of moves (read in between or not) both must be
    // what a chain built afresh with the same local values gives (to rounding: the fresh chain
    // normalises the rotations once more).
    using Change = void (*)(Transform & g, Transform & p, Transform & c);
    struct Case {
        const char* what;
        std::vector<Change> steps;
    };
    const Change moveChild = [](Transform&, Transform&, Transform& c) { c.SetLocalPosition({0.5f, 2, -1}); };
    // Unlike the other moves this sets a world position, so the local one has to be worked out
    // through the parent's inverse; a stale inverse would put the child in the wrong place.
    const Change placeChild = [](Transform&, Transform&, Transform& c) { c.SetPosition({3, -2, 7}); };
    const Change moveParent = [](Transform&, Transform& p, Transform&) { p.SetLocalPosition({1, 2, 3}); };
    const Change turnParent = [](Transform&, Transform& p, Transform&) {
        p.SetLocalEulerAngles({10, 70, -20});
    };
    const Change scaleGrand = [](Transform& g, Transform&, Transform&) { g.SetLocalScale({2, 0.5f, 3}); };
    const Change turnChild = [](Transform&, Transform&, Transform& c) { c.SetLocalEulerAngles({0, 0, 45}); };
    // Changes nothing but brings the child's matrix up to date, so that the next step starts from
    // a fresh matrix and not from one already marked.
    const Change read = [](Transform&, Transform&, Transform& c) { c.LocalToWorld(); };
    const Case cases[] = {
        {"the child moved, then the parent turned", {moveChild, turnParent}},
        {"the child moved and read, then the parent turned", {moveChild, read, turnParent, moveChild}},
        {"the parent moved, then the child", {read, moveParent, moveChild}},
        {"the child placed in the world twice around a grandparent's scale",
         {placeChild, read, scaleGrand, placeChild}},
        {"the child moved, then turned", {read, moveChild, turnChild}},
        {"the child turned, then moved", {read, turnChild, moveChild, read, moveChild}},
    };
    for (const Case& k : cases) {
        Reload();
        Transform& g = Make("g").transform();
        Transform& p = Make("p", &g).transform();
        Transform& c = Make("c", &p).transform();
        g.SetLocalPosition({-4, 1, 2});
        p.SetLocalEulerAngles({0, 30, 0});
        // Both matrices are built before the first step, so there are kept values that could go
        // stale.
        c.LocalToWorld();
        c.WorldToLocal();
        for (Change step : k.steps) {
            step(g, p, c);
            p.WorldToLocal();  // the parent's inverse read between changes, as placing does
        }
        // The second chain gets the final local values only, and its matrices are read after all
        // of them are set, so it has no history of partial updates to share an error with.
        Transform& fg = Make("fg").transform();
        Transform& fp = Make("fp", &fg).transform();
        Transform& fc = Make("fc", &fp).transform();
        for (auto [from, to] : {std::pair{&g, &fg}, std::pair{&p, &fp}, std::pair{&c, &fc}}) {
            to->SetLocalScale(from->LocalScale());
            to->SetLocalRotation(from->LocalRotation());
            to->SetLocalPosition(from->LocalPosition());
        }
        // WorldToLocal() returns a pointer, so it is checked before the loop below dereferences
        // it.
        ASSERT_NE(c.WorldToLocal(), nullptr) << k.what;
        // The expected inverse is computed from the fresh matrix by glm, independently of the one
        // the transform keeps.
        const Mat4 inverse = glm::inverse(fc.LocalToWorld());
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                // glm matrices are indexed by column first, then row.
                EXPECT_NEAR(c.LocalToWorld()[col][row], fc.LocalToWorld()[col][row], 1e-5f) << k.what;
                EXPECT_NEAR((*c.WorldToLocal())[col][row], inverse[col][row], 1e-5f) << k.what;
            }
    }
}

// The second argument of SetParent chooses what survives: true keeps the world pose and works out
// new local values, false keeps the local values and lets the world pose move.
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
    // c stands at (1, 1, 0). Under b that is (1, -4, 0) from its origin, (-4, -1, 0) once b's turn
    // is undone, and (-2, -0.5, 0) after halving; the local scale becomes 0.5 to keep the world
    // scale at 1.
    c.transform().SetParent(&b.transform(), true);
    ExpectNear(c.transform().Position(), world);
    ExpectNear(c.transform().Rotation() * Vec3(1, 0, 0), rot * Vec3(1, 0, 0));
    ExpectNear(c.transform().LossyScale(), {1, 1, 1});
    c.transform().SetParent(&a.transform(), false);
    // A plain sum is enough because a is neither turned nor scaled: (1, 0, 0) and (-2, -0.5, 0)
    // give (-1, -0.5, 0).
    ExpectNear(c.transform().Position(), a.transform().Position() + c.transform().LocalPosition());
}

// 120 about x is the same rotation as (60, 180, 180), so angles worked out from the quaternion
// alone could come back as the other triple. The angles set must be the ones read.
TEST_F(TransformTest, EulerAnglesReadBackAsTheyWereSetEvenPastNinetyAboutX) {
    Object& o = Make("o");
    o.transform().SetLocalEulerAngles({120, 0, 0});
    ExpectNear(o.transform().LocalEulerAngles(), {120, 0, 0});
    o.transform().SetLocalEulerAngles({-60, 30, 400});
    // Angles come back in the range from 0 to 360: -60 reads as 300 and 400 as 40.
    ExpectNear(o.transform().LocalEulerAngles(), {300, 30, 40});
    // Set as a quaternion, the rotation brings no angles with it, so any triple that gives the
    // same rotation is accepted.
    o.transform().SetLocalRotation(EulerToQuat({120, 0, 0}));
    ExpectNear(EulerToQuat(o.transform().LocalEulerAngles()) * Vec3(1, 2, 3),
               EulerToQuat({120, 0, 0}) * Vec3(1, 2, 3));
}

}  // namespace
}  // namespace rs
