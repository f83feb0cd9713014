// The gun as it ships: the Runner template loaded through the template library, not a fixture gun.
// A template that loads and passes validation can still turn its cylinders the wrong way, kick
// them half a metre or crowd six of them together; these tests look at its world geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "support/GunFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

constexpr double kDegrees = 57.29577951308232;

class ShippedGunTest : public test::GunFixture {
  protected:
    // A running level with the shipped pool and runner; six cylinders loaded with the G key.
    ShootingScript& SixCylinders() {
        Manager(true);
        PlaceShipped({"Pooler", "Runner"});
        Step();
        ShootingScript& gun = *test::TheLevel().gun;
        for (int i = 0; i < 10 && gun.cylinders.loaded.size() < 6; ++i) {
            PressKey('G');
            Step();
        }
        StepSeconds(0.5);  // the cylinders have popped in and settled
        return gun;
    }
    // The object the cylinders, muzzles and tip hang from.
    static const Transform& GunBody(const ShootingScript& gun) {
        return *gun.tip.tipObject->transform().Parent();
    }
    static Object& LastFired() {
        return *test::TheLevel().pool->poolDictionary.find("Bullet")->second.back();
    }
};

TEST_F(ShippedGunTest, TheBulletThatFiresStandsAtTheTopOfItsCylinder) {
    ShootingScript& gun = SixCylinders();
    ASSERT_EQ(gun.cylinders.loaded.size(), 6u);
    // Each cylinder bullet gets a power of its own, so a shot's power tells which one fired.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            gun.cylinders.loaded[c]->bulletsInside[r]->GetComponent<BulletScript>()->bulletPower =
                static_cast<float>(100 * (c + 1) + r);
    gun.GameStarted();

    std::set<std::pair<int, int>> seen;  // (slot parity, ring index)
    int shots = 0;
    for (int frame = 0; frame < 60 * 30 && shots < 12 * 6; ++frame) {
        const int before = gun.firing.shotsFired;
        Step();
        if (gun.firing.shotsFired == before) continue;
        ASSERT_EQ(gun.firing.shotsFired, before + 1) << "one shot per frame at most";
        ++shots;
        const int power = static_cast<int>(LastFired().GetComponent<BulletScript>()->bulletPower);
        const int slot = power / 100 - 1;
        const int ring = power % 100;
        ASSERT_TRUE(slot >= 0 && slot < 6 && ring < 6) << "shot power " << power;
        const Transform& bullet = gun.cylinders.loaded[slot]->bulletsInside[ring]->transform();
        const Vec3 offset = bullet.Position() - gun.cylinders.loaded[slot]->transform().Position();
        const float cosine = glm::dot(glm::normalize(offset), GunBody(gun).Up());
        const double angle = std::acos(std::clamp(static_cast<double>(cosine), -1.0, 1.0)) * kDegrees;
        EXPECT_LT(angle, 1.0) << "shot " << shots << ": slot " << slot << " fired ring index " << ring
                              << " standing " << angle << " degrees from the top";
        seen.emplace(slot % 2, ring);
    }
    EXPECT_EQ(shots, 72) << "twelve cycles of six shots";
    EXPECT_EQ(seen.size(), 12u) << "even and odd slots each fired every ring index";
}

TEST_F(ShippedGunTest, EachShotKicksItsCylinderBackAFewMillimetres) {
    ShootingScript& gun = SixCylinders();
    // A cylinder rests on its slot (the runner moves on meanwhile, so the slot is the reference).
    auto kickOf = [&gun](std::size_t i) {
        return gun.cylinders.loaded[i]->transform().Position() - gun.cylinders.slots[i]->Position();
    };
    std::vector<Vec3> furthest(gun.cylinders.loaded.size(), Vec3(0.0f));
    gun.GameStarted();
    for (int frame = 0; frame < 60 * 2; ++frame) {  // the first volley
        Step();
        for (std::size_t i = 0; i < furthest.size(); ++i)
            if (glm::length(kickOf(i)) > glm::length(furthest[i])) furthest[i] = kickOf(i);
    }
    const Vec3 forward = GunBody(gun).Forward();
    for (std::size_t i = 0; i < furthest.size(); ++i) {
        const float size = glm::length(furthest[i]);
        EXPECT_GT(size, 0.001f) << "slot " << i << ": a kick that shows";
        EXPECT_LT(size, 0.03f) << "slot " << i << ": a jolt, not a throw";
        if (size > 0) {
            EXPECT_LT(glm::dot(furthest[i] / size, forward), -0.99f) << "slot " << i << ": backward";
        }
        EXPECT_LT(glm::length(kickOf(i)), 1e-4f) << "slot " << i << ": back at rest after the volley";
    }
}

// A cylinder's bullets show no number of their own: one label over each cylinder shows the power
// of its bullet at the firing position, and six of them stand apart with room for "12.5".
TEST_F(ShippedGunTest, SixCylindersStandApartWithRoomForTheirNumbers) {
    ShootingScript& gun = SixCylinders();
    const Transform& body = GunBody(gun);
    // Positions across (x) and up (y) the gun, in metres.
    auto across = [&body](const Transform& t) {
        const Vec3 d = t.Position() - body.Position();
        return Vec2(glm::dot(d, body.Right()), glm::dot(d, body.Up()));
    };
    struct Ring {
        float x;           // centre across the gun
        float drumRadius;  // of the visible cylinder body
        const Text3D* label;
        std::vector<const Transform*> bullets;
    };
    ASSERT_EQ(gun.tip.cylinderLabels.size(), 6u);
    std::vector<Ring> rings;
    for (std::size_t i = 0; i < gun.cylinders.loaded.size(); ++i) {
        const Transform& drum = *gun.tip.shownCylinders[i]->transform().GetChild(0);
        Ring r{across(gun.cylinders.loaded[i]->transform()).x,
               0.5f * drum.LossyScale().x,
               gun.tip.cylinderLabels[i],
               {}};
        for (const Object* b : gun.cylinders.loaded[i]->bulletsInside) {
            r.bullets.push_back(&b->transform());
            EXPECT_FALSE(b->GetComponentInChildren<Text3D>()->enabled) << "no number round the ring";
        }
        rings.push_back(r);
    }
    std::sort(rings.begin(), rings.end(), [](const Ring& a, const Ring& b) { return a.x < b.x; });
    // A case bullet is a Bullet mesh of radius 0.42; a label is a line of fontSize metres.
    const float bulletRadius = 0.42f * rings[0].bullets[0]->LossyScale().x;
    const float line = rings[0].label->fontSize * rings[0].label->transform().LossyScale().y;
    ASSERT_GT(line, 0.0f);
    for (const Ring& r : rings) {
        ASSERT_TRUE(r.label->enabled);
        EXPECT_EQ(r.label->text, "1");
        const Vec2 at = across(r.label->transform());
        EXPECT_NEAR(at.x, r.x, r.drumRadius) << "over its own cylinder";
        EXPECT_GT(at.y, r.drumRadius) << "above it";
    }

    for (std::size_t i = 1; i < rings.size(); ++i) {
        const Ring& left = rings[i - 1];
        const Ring& right = rings[i];
        SCOPED_TRACE(testing::Message() << "cylinders " << i - 1 << " and " << i << " from the left");
        EXPECT_GT(right.x - left.x, left.drumRadius + right.drumRadius) << "the drums overlap";
        for (const Transform* a : left.bullets)
            for (const Transform* b : right.bullets)
                EXPECT_GT(glm::distance(across(*a), across(*b)), 2 * bulletRadius)
                    << "bullets of the two cylinders touch";
        // "12.5" is about 2.15 line heights wide: neighbours far enough apart or on lines of their own.
        const Vec2 l = across(left.label->transform()), r = across(right.label->transform());
        EXPECT_TRUE(r.x - l.x >= 2.15f * line || std::abs(r.y - l.y) >= line) << "labels merge";
    }
    // Six cylinders, drum edge to drum edge, stay well inside the 7 m track (and the run view).
    const float width = rings.back().x - rings.front().x + rings.front().drumRadius + rings.back().drumRadius;
    EXPECT_LT(width, 4.0f);
}

TEST_F(ShippedGunTest, TheGunWakesWithItsOneCylinderAndNoSpareOnesInView) {
    Manager(true);
    PlaceShipped({"Pooler", "Runner"});
    Step();
    const ShootingScript& gun = *test::TheLevel().gun;
    ASSERT_EQ(gun.cylinders.loaded.size(), 1u);
    for (std::size_t i = 1; i < gun.tip.shownCylinders.size(); ++i)
        EXPECT_EQ(gun.tip.shownCylinders[i]->transform().LocalScale(), Vec3(0.0f)) << "spare cylinder " << i;
    for (std::size_t i = 1; i < gun.tip.cylinderLabels.size(); ++i)
        EXPECT_FALSE(gun.tip.cylinderLabels[i]->enabled) << "label " << i;
}

}  // namespace
}  // namespace rs
