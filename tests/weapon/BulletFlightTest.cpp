// Fired bullets under physics: a pooled bullet taken back to the muzzle, and the shrink past range.
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/physics/BoxCollider.h"
#include "support/GunFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class BulletFlightTest : public test::GunFixture {};

// With a pool of one, the second shot takes the first bullet back from far down the track while it
// still flies: it goes back to the muzzle without touching the door it passed, then passes it again.
TEST_F(BulletFlightTest, APooledBulletTakenBackToTheMuzzleHitsNothingOnTheWay) {
    Manager();
    Pooler(1);
    ShootingScript& gun = Gun();
    gun.firing.shootForce = 3000;  // 60 m/s
    Object& door = Make("door");
    door.transform().SetPosition({0, 1, 10});
    auto& box = door.AddComponent<BoxCollider>();
    box.size = {8, 4, 0.5f};
    box.isTrigger = true;
    auto& log = door.AddComponent<test::ContactLog>();
    Step();
    gun.stats.currentRange = 100;
    gun.firing.Shoot(1);
    StepSeconds(0.7);
    Object* bullet = test::TheLevel().pool->poolDictionary["Bullet"].front();
    ASSERT_GT(bullet->transform().Position().z, 35.0f);
    ASSERT_TRUE(bullet->GetComponent<Collider>()->enabled()) << "still in flight";
    EXPECT_EQ(log.Count(), 1);

    gun.firing.Shoot(1);
    Step(3);
    EXPECT_LT(bullet->transform().Position().z, 10.0f) << "back at the muzzle and on its way";
    EXPECT_EQ(log.Count(), 1) << "the way back touches nothing";
    StepSeconds(0.5);
    EXPECT_EQ(log.Count(), 2) << "its new flight passes the door";
}

// Past its range the shrink starts anew from the current scale every frame: each frame the scale is
// the last one times (1 - OutQuad(dt / 0.2)), as if the value were applied directly.
TEST_F(BulletFlightTest, TheRestartedShrinkIsTheScaleTimesTheSameFactorEachFrame) {
    Manager();
    Wake();
    Object* o = scene().Instantiate(BulletTemplate());
    auto& b = *o->GetComponent<BulletScript>();
    b.ActivateBullet(1);
    b.showBullet = false;
    b.zMax = -1;  // already past it
    const float factor = (1.0f - dt() / 0.2f) * (1.0f - dt() / 0.2f);
    float expected = 0.2f;
    for (int frame = 1; frame <= 20; ++frame) {
        Step();
        expected *= factor;
        ASSERT_NEAR(o->transform().LocalScale().x, expected, 1e-6f) << "frame " << frame;
    }
    EXPECT_FALSE(o->GetComponent<Collider>()->enabled());
}

}  // namespace
}  // namespace rs
