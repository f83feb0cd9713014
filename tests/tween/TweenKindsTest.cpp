/*
 * Runs tweens on transforms and plain values in headless frames and compares them with values
 * worked out by hand. The table test gives each transform tween a new child under a moved and
 * turned parent, then reads the pose before any step, after 9 frames and after 18. The other tests
 * cover getter and setter tweens, chosen eases and curves, and the ease functions themselves.
 * Without a SetEase call the progress at half time is 0.75, so a middle value is start + 0.75 x
 * (end - start).
 */
#include <functional>
#include <string>

#include "tween/TweenFixture.h"

namespace rs {
namespace {

using test::Near;

class TweenKindsTest : public test::TweenFixture {};

// Every kind with the default ease: its value before the first step, at half time and at the end.
TEST_F(TweenKindsTest, EachKindGoesFromStartThroughEasedMiddleToEnd) {
    // setUp and start run before the first frame, and read turns the pose into one vector, so
    // positions, scales and rotations share the same three comparisons.
    struct Case {
        std::string name;
        std::function<void(Transform&)> setUp;  // the start pose; the object sits under a parent
        std::function<void(Transform&)> start;
        std::function<Vec3(Transform&)> read;
        Vec3 atStart, atMiddle, atEnd;
    };
    // The probe has a part along each axis, so a turn about any single one moves it. Rotation rows
    // compare where it lands.
    const Vec3 probe(0.3f, 0.5f, 0.8f);
    auto turned = [probe](Vec3 euler) { return EulerToQuat(euler) * probe; };
    const Case cases[] = {
        {"Move",
         [](Transform& t) {
             // x goes from 11 to 15, so its middle is 11 + 0.75 x 4 = 14, and y goes from 2
             // through 5 to 6 in the same way.
             t.SetPosition({11, 2, 3});
         },
         [](Transform& t) {
             Tweens::Move(t, {15, 6, 3}, kDuration);
         },
         [](Transform& t) { return t.Position(); },
         {11, 2, 3},
         {14, 5, 3},
         {15, 6, 3}},
        {"MoveX",
         [](Transform& t) {
             t.SetPosition({11, 2, 3});
         },
         [](Transform& t) { Tweens::MoveX(t, 15, kDuration); },
         [](Transform& t) { return t.Position(); },
         {11, 2, 3},
         {14, 2, 3},
         {15, 2, 3}},
        {"MoveY",
         [](Transform& t) {
             t.SetPosition({11, 2, 3});
         },
         [](Transform& t) { Tweens::MoveY(t, -2, kDuration); },
         [](Transform& t) { return t.Position(); },
         {11, 2, 3},
         {11, -1, 3},
         {11, -2, 3}},
        {"MoveZ",
         [](Transform& t) {
             // World z lies along the turned parent's x axis, so a tween that wrote the local z
             // would move the object along world x instead.
             t.SetPosition({11, 2, 3});
         },
         [](Transform& t) { Tweens::MoveZ(t, 7, kDuration); },
         [](Transform& t) { return t.Position(); },
         {11, 2, 3},
         {11, 2, 6},
         {11, 2, 7}},
        {"LocalMove",
         [](Transform& t) {
             t.SetLocalPosition({1, 2, 3});
         },
         [](Transform& t) {
             Tweens::LocalMove(t, {5, 6, 3}, kDuration);
         },
         [](Transform& t) { return t.LocalPosition(); },
         {1, 2, 3},
         {4, 5, 3},
         {5, 6, 3}},
        {"LocalMoveX",
         [](Transform& t) {
             t.SetLocalPosition({1, 2, 3});
         },
         [](Transform& t) { Tweens::LocalMoveX(t, 5, kDuration); },
         [](Transform& t) { return t.LocalPosition(); },
         {1, 2, 3},
         {4, 2, 3},
         {5, 2, 3}},
        {"LocalMoveY",
         [](Transform& t) {
             t.SetLocalPosition({1, 2, 3});
         },
         [](Transform& t) { Tweens::LocalMoveY(t, 6, kDuration); },
         [](Transform& t) { return t.LocalPosition(); },
         {1, 2, 3},
         {1, 5, 3},
         {1, 6, 3}},
        {"LocalMoveZ",
         [](Transform& t) {
             t.SetLocalPosition({1, 2, 3});
         },
         [](Transform& t) { Tweens::LocalMoveZ(t, -1, kDuration); },
         [](Transform& t) { return t.LocalPosition(); },
         {1, 2, 3},
         {1, 2, 0},
         {1, 2, -1}},
        {"Scale",
         [](Transform& t) {
             t.SetLocalScale({1, 2, 3});
         },
         [](Transform& t) {
             Tweens::Scale(t, {5, 2, 7}, kDuration);
         },
         [](Transform& t) { return t.LocalScale(); },
         {1, 2, 3},
         {4, 2, 6},
         {5, 2, 7}},
        {"ScaleUniform",
         [](Transform& t) {
             // A single number is the target of all three axes, and each goes there from its own
             // start: a quarter of 1, 2 and 3 is left at half time.
             t.SetLocalScale({1, 2, 3});
         },
         [](Transform& t) { Tweens::Scale(t, 0.0f, kDuration); },
         [](Transform& t) { return t.LocalScale(); },
         {1, 2, 3},
         {0.25f, 0.5f, 0.75f},
         {0, 0, 0}},
        {"ScaleX",
         [](Transform& t) {
             t.SetLocalScale({1, 2, 3});
         },
         [](Transform& t) { Tweens::ScaleX(t, 5, kDuration); },
         [](Transform& t) { return t.LocalScale(); },
         {1, 2, 3},
         {4, 2, 3},
         {5, 2, 3}},
        {"ScaleY",
         [](Transform& t) {
             t.SetLocalScale({1, 2, 3});
         },
         [](Transform& t) { Tweens::ScaleY(t, 6, kDuration); },
         [](Transform& t) { return t.LocalScale(); },
         {1, 2, 3},
         {1, 5, 3},
         {1, 6, 3}},
        {"ScaleZ",
         [](Transform& t) {
             t.SetLocalScale({1, 2, 3});
         },
         [](Transform& t) { Tweens::ScaleZ(t, 7, kDuration); },
         [](Transform& t) { return t.LocalScale(); },
         {1, 2, 3},
         {1, 2, 6},
         {1, 2, 7}},
        // The parent is turned 90 degrees about y: world and local angles differ.
        {"Rotate", [](Transform& t) { t.SetRotation(IdentityQuat()); },
         [](Transform& t) {
             // The world turn starts from none, although the local one then has to undo the
             // parent's 90 degrees; the middle is 0.75 x 80 = 60.
             Tweens::Rotate(t, {0, 0, 80}, kDuration);
         },
         [probe](Transform& t) { return t.Rotation() * probe; }, turned({0, 0, 0}), turned({0, 0, 60}),
         turned({0, 0, 80})},
        {"LocalRotate",
         [](Transform& t) {
             t.SetLocalEulerAngles({0, 0, 10});
         },
         [](Transform& t) {
             Tweens::LocalRotate(t, {0, 0, 90}, kDuration);
         },
         [probe](Transform& t) { return t.LocalRotation() * probe; }, turned({0, 0, 10}), turned({0, 0, 70}),
         turned({0, 0, 90})},
        {"LocalRotateBeyond360",
         [](Transform& t) {
             t.SetLocalEulerAngles({0, 0, 0});
         },
         [](Transform& t) {
             // The turn runs the full 400 degrees: 300 at half time, and 400 - 360 = 40 in the
             // end. The short way to the same pose would stand at 30 at half time.
             Tweens::LocalRotate(t, {0, 0, 400}, kDuration, RotateMode::FastBeyond360);
         },
         [probe](Transform& t) { return t.LocalRotation() * probe; }, turned({0, 0, 0}), turned({0, 0, 300}),
         turned({0, 0, 40})},
        {"LocalRotateAdd",
         [](Transform& t) {
             t.SetLocalEulerAngles({0, 30, 0});
         },
         [](Transform& t) {
             // The 80 degrees are added about the object's own z axis, so the 30 about y stays; as
             // an absolute target, {0, 0, 80} would have turned it back to 0.
             Tweens::LocalRotate(t, {0, 0, 80}, kDuration, RotateMode::LocalAxisAdd);
         },
         [probe](Transform& t) { return t.LocalRotation() * probe; }, turned({0, 30, 0}), turned({0, 30, 60}),
         turned({0, 30, 80})},
        // One hop of power 2: at half time the line stands 0.75 of the way and the arc at 0.75.
        {"Jump",
         [](Transform& t) {
             // At half time y is 3 on the line plus 1.5 of arc, 4.5 in all and above the landing
             // height of 4; the arc is gone at the end.
             t.SetPosition({10, 0, 0});
         },
         [](Transform& t) {
             Tweens::Jump(t, {14, 4, 0}, 2, 1, kDuration);
         },
         [](Transform& t) { return t.Position(); },
         {10, 0, 0},
         {13, 3 + 2 * 0.75f, 0},
         {14, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& parent = Make(c.name + "Parent");
        parent.transform().SetPosition({10, 0, 0});
        parent.transform().SetEulerAngles({0, 90, 0});
        Object& o = Make(c.name, &parent.transform());
        c.setUp(o.transform());
        c.start(o.transform());
        // Starting a tween must not move the object; the first change comes with a step.
        EXPECT_TRUE(Near(c.read(o.transform()), c.atStart)) << "before the first step";
        Step(kFrames / 2);
        EXPECT_TRUE(Near(c.read(o.transform()), c.atMiddle, 2e-3f)) << "at half time";
        Step(kFrames / 2);
        EXPECT_TRUE(Near(c.read(o.transform()), c.atEnd)) << "at the end";
        EXPECT_EQ(Running(), 0);
    }
}

TEST_F(TweenKindsTest, ValueTweensGoThroughTheirGetterAndSetter) {
    Object& owner = Make("owner");
    float f = 2.0f;
    Vec3 v(1, 2, 3);
    Color c(1, 1, 1, 1);
    int floatSets = 0;
    // The tweens write through references to these locals, so they must end before the test
    // returns, which the 18 frames see to.
    Tweens::Float(
        &f, &owner, [&] { return f; },
        [&](float x) {
            f = x;
            ++floatSets;
        },
        6.0f, kDuration);
    Tweens::Vector(
        &v, &owner, [&] { return v; }, [&](Vec3 x) { v = x; }, {5, 2, -1}, kDuration);
    Tweens::Color(
        &c, nullptr, [&] { return c; }, [&](Color x) { c = x; }, Colors::Clear, kDuration);
    EXPECT_EQ(Running(), 3) << "a value tween without an owner runs in the active scene";
    Step(kFrames / 2);
    EXPECT_NEAR(f, 5.0f, 1e-3f);
    EXPECT_TRUE(Near(v, {4, 2, 0}, 1e-3f));
    EXPECT_TRUE(Near(c, {0.25f, 0.25f, 0.25f, 0.25f}, 1e-3f));
    Step(kFrames / 2);
    // The last write is the target itself and not a rounded sum, so the comparisons from here on
    // are exact.
    EXPECT_EQ(f, 6.0f);
    EXPECT_TRUE(Near(v, {5, 2, -1}, 0));
    EXPECT_TRUE(Near(c, Colors::Clear, 0));
    EXPECT_EQ(floatSets, kFrames) << "one write per frame";
}

TEST_F(TweenKindsTest, EaseAndCurveShapeTheProgress) {
    Object& o = Make("o");
    float linear = 0, inQuad = 0, curved = 0, back = 0;
    // x is a reference parameter, so the inner lambdas bind to the caller's float and stay valid
    // after this helper returns.
    auto tween = [&](float& x) {
        return Tweens::Float(
            &x, &o, [&x] { return x; }, [&x](float y) { x = y; }, 1.0f, kDuration);
    };
    tween(linear).SetEase(Ease::Linear);
    tween(inQuad).SetEase(Ease::InQuad);
    // The middle key sits at half time, so the value there is the key's own 0.9.
    tween(curved).SetEase(AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.9f, 0, 0}, {1, 1, 0, 0}}));
    tween(back).SetEase(Ease::OutBack);
    Step(kFrames / 2);
    EXPECT_NEAR(linear, 0.5f, 1e-3f);
    EXPECT_NEAR(inQuad, 0.25f, 1e-3f);
    EXPECT_NEAR(curved, 0.9f, 1e-3f);
    // 7 more frames make 16 of 18, late enough for out-back to be past 1 and not yet settled.
    Step(kFrames / 2 - 2);
    EXPECT_GT(back, 1.0f) << "out-back overshoots before it settles";
    Step(2);
    EXPECT_EQ(linear, 1.0f);
    EXPECT_EQ(inQuad, 1.0f);
    EXPECT_EQ(curved, 1.0f);
    EXPECT_EQ(back, 1.0f);
}

TEST_F(TweenKindsTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on the enumerators counting up from 0 and ending with OutBounce; an ease added after
    // it would not be tested.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f) << e;
        // An ease may treat 0 and 1 as special cases, so the points next to them show whether its
        // formula runs up to those values without a jump.
        EXPECT_NEAR(ApplyEase(ease, 0.999f), 1.0f, 0.02f) << e << " is continuous at the end";
        EXPECT_NEAR(ApplyEase(ease, 0.001f), 0.0f, 0.03f) << e << " is continuous at the start";
    }
}

}  // namespace
}  // namespace rs
