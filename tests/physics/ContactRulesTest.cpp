// What moves with contacts and what without, which pairs are looked at, and Bullet objects that are
// kept (asleep, re-added, resized in place) still touching as they should.
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace rs {
namespace {

using test::ContactLog;

class ContactRulesTest : public test::PhysicsFixture {
  protected:
    void Clear() {
        for (const auto& o : scene().Objects()) scene().Destroy(*o);
        scene().Sweep();
    }
};

// A shot: a 0.2 m trigger ball at 60 m/s moves 1.2 m per step, far more than any of these walls.
TEST_F(ContactRulesTest, FastBulletCannotCrossAThinTriggerBetweenSteps) {
    for (float thickness : {0.5f, 0.1f, 0.02f}) {
        for (float start : {-3.0f, -2.85f, -2.7f, -2.5f, -2.2f, -1.95f}) {
            Object& wall = Box("wall", {0, 0, 0}, {4, 4, thickness}, true);
            auto& log = wall.AddComponent<ContactLog>();
            Object& bullet = Ball("bullet", {0, 0, start}, 0.1f, true);
            Wake();
            bullet.GetComponent<Rigidbody>()->SetVelocity({0, 0, 60});
            PhysicsSteps(6);
            EXPECT_EQ(log.others, std::vector<std::string>{"bullet"})
                << thickness << " m wall, start z " << start;
            EXPECT_GT(bullet.transform().Position().z, 3.0f);
            Clear();
        }
    }
}

// Code moves are teleports: a body, kinematic or not, set down on the far side of a trigger (or moved
// there with its parent, or by a reparent) touches nothing on the way; set down inside, it touches.
TEST_F(ContactRulesTest, TeleportsTouchNothingOnTheWay) {
    struct Case {
        const char* what;
        bool kinematic;
        void (*move)(Object& ball, Object& holder, Object& farHolder);
    };
    const Case cases[] = {
        {"dynamic body set down", false,
         [](Object& b, Object&, Object&) {
             b.transform().SetPosition({0, 0, 6});
         }},
        {"kinematic body set down", true,
         [](Object& b, Object&, Object&) {
             b.transform().SetPosition({0, 0, 6});
         }},
        {"moved with its parent", false,
         [](Object&, Object& holder, Object&) {
             holder.transform().SetPosition({0, 0, 6});
         }},
        {"reparented in place", false,
         [](Object& b, Object&, Object& far) { b.transform().SetParent(&far.transform(), false); }},
    };
    for (const Case& c : cases) {
        Object& wall = Box("wall", {0, 0, 0}, {4, 4, 1}, true);
        auto& log = wall.AddComponent<ContactLog>();
        Object& holder = Make("holder");
        holder.transform().SetPosition({0, 0, -6});
        Object& far = Make("far");
        far.transform().SetPosition({0, 0, 6});
        Object& ball = Ball("ball", {0, 0, 0}, 0.3f, true, c.kinematic);
        ball.transform().SetParent(&holder.transform(), false);
        PhysicsSteps(2);
        c.move(ball, holder, far);
        PhysicsSteps(3);
        EXPECT_NEAR(ball.transform().Position().z, 6.0f, 1e-4f) << c.what;
        EXPECT_EQ(log.Count(), 0) << c.what;
        ball.transform().SetPosition({0, 0, 0.2f});
        PhysicsSteps(1);
        EXPECT_EQ(log.Count(), 1) << c.what << ": set down inside, it touches";
        Clear();
    }
}

// A pair is looked at only when someone listens: a behaviour that takes trigger calls on either
// side, on the collider's object or on the object of its body.
TEST_F(ContactRulesTest, PairsQualifyOnlyWhereSomeoneListens) {
    class Quiet : public Behaviour {};  // a behaviour that takes no trigger calls
    struct Case {
        const char* what;
        bool listenOnTrigger, listenOnBall, listenOnBallBody, quietEverywhere;
        bool touches;
    };
    const Case cases[] = {
        {"nobody listens", false, false, false, false, false},
        {"only behaviours without trigger calls", false, false, false, true, false},
        {"the trigger listens", true, false, false, false, true},
        {"the ball listens", false, true, false, false, true},
        {"the ball's body (on its parent) listens", false, false, true, false, true},
    };
    for (const Case& c : cases) {
        Object& trigger = Box("trigger", {0, 0, 0}, {2, 2, 2}, true);
        Object& body = Make("body");
        body.transform().SetPosition({0, 0, -4});
        auto& rb = body.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        Object& ball = Make("ball", &body.transform());
        ball.AddComponent<SphereCollider>().isTrigger = true;
        if (c.listenOnTrigger) trigger.AddComponent<ContactLog>();
        if (c.listenOnBall) ball.AddComponent<ContactLog>();
        if (c.listenOnBallBody) body.AddComponent<ContactLog>();
        if (c.quietEverywhere) {
            trigger.AddComponent<Quiet>();
            ball.AddComponent<Quiet>();
            body.AddComponent<Quiet>();
        }
        PhysicsSteps(1);
        body.transform().SetPosition({0, 0, 0});
        PhysicsSteps(1);
        EXPECT_EQ(world().TouchingPairCount(), c.touches ? 1u : 0u) << c.what;
        Clear();
    }
}

// Bullets in flight side by side, none of them listening, make no pairs with each other; a listener
// that comes or goes while they overlap is heard from the next step.
TEST_F(ContactRulesTest, ListenersComingAndGoingChangeWhatPairs) {
    std::vector<Object*> bullets;
    for (int i = 0; i < 6; ++i) bullets.push_back(&Ball("bullet", {0.03f * float(i), 0, 0}, 0.1f, true));
    PhysicsSteps(2);
    EXPECT_EQ(world().TouchingPairCount(), 0u) << "overlapping bullets do not test each other";
    auto& log = bullets[0]->AddComponent<ContactLog>();
    PhysicsSteps(1);
    EXPECT_EQ(world().TouchingPairCount(), 5u);
    EXPECT_EQ(log.Count(), 5);
    bullets[0]->RemoveComponent(log);
    PhysicsSteps(1);
    EXPECT_EQ(world().TouchingPairCount(), 0u);
}

// A pooled object goes to sleep (inactive, or its collider off) and comes back many times: its Bullet
// objects stay the same, and it touches as before every time it is back.
TEST_F(ContactRulesTest, SleepingObjectsKeepTheirBulletObjectsAndTouchWhenBack) {
    Object& door = Box("door", {0, 0, 0}, {2, 2, 2}, true);
    auto& log = door.AddComponent<ContactLog>();
    Object& bullet = Ball("bullet", {0, 0, -5}, 0.2f, true);
    PhysicsSteps(1);
    auto& rb = *bullet.GetComponent<Rigidbody>();
    auto& collider = *bullet.GetComponent<Collider>();
    const btRigidBody* kept = rb.Bullet();
    const btConvexShape* shape = &collider.Shape();
    for (int round = 0; round < 4; ++round) {
        if (round % 2 == 0)
            bullet.SetActive(false);
        else
            collider.SetEnabled(false);
        PhysicsSteps(1);
        bullet.transform().SetPosition({0, 0, -5});
        bullet.SetActive(true);
        collider.SetEnabled(true);
        PhysicsSteps(1);
        EXPECT_EQ(log.Count(), round) << "round " << round << ": asleep or back outside, nothing";
        bullet.transform().SetPosition({0, 0, 0});
        PhysicsSteps(1);
        EXPECT_EQ(log.Count(), round + 1) << "round " << round;
    }
    EXPECT_EQ(rb.Bullet(), kept);
    EXPECT_EQ(&collider.Shape(), shape);
}

// Shapes are resized in place when the object's scale or the collider's size changes; the contacts
// follow the new size.
TEST_F(ContactRulesTest, ShapesResizedInPlaceTouchAtTheirNewSize) {
    struct Case {
        const char* what;
        void (*grow)(Object& probe);
        void (*shrink)(Object& probe);
    };
    const Case cases[] = {
        {"sphere by scale", [](Object& p) { p.transform().SetLocalScale(Vec3(4)); },
         [](Object& p) { p.transform().SetLocalScale(Vec3(1)); }},
        {"sphere by radius", [](Object& p) { p.GetComponent<SphereCollider>()->SetRadius(2); },
         [](Object& p) { p.GetComponent<SphereCollider>()->SetRadius(0.5f); }},
        {"box by size", [](Object& p) { p.GetComponent<BoxCollider>()->SetSize(Vec3(4)); },
         [](Object& p) { p.GetComponent<BoxCollider>()->SetSize(Vec3(1)); }},
        {"capsule by height", [](Object& p) { p.GetComponent<CapsuleCollider>()->SetHeight(5); },
         [](Object& p) { p.GetComponent<CapsuleCollider>()->SetHeight(1); }},
    };
    int kind = 0;
    for (const Case& c : cases) {
        Object& target = Box("target", {0, 0, 2}, {1, 1, 1}, true);
        auto& log = target.AddComponent<ContactLog>();
        Object& probe = Make("probe");
        auto& rb = probe.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        Collider* collider = nullptr;
        if (kind < 2) {
            collider = &probe.AddComponent<SphereCollider>();
        } else if (kind == 2) {
            collider = &probe.AddComponent<BoxCollider>();
        } else {
            auto& capsule = probe.AddComponent<CapsuleCollider>();
            capsule.direction = 2;
            capsule.radius = 0.3f;
            capsule.height = 1;
            collider = &capsule;
        }
        ++kind;
        PhysicsSteps(1);
        const btConvexShape* shape = &collider->Shape();
        EXPECT_EQ(log.Count(), 0) << c.what;
        c.grow(probe);
        PhysicsSteps(1);
        EXPECT_EQ(log.Count(), 1) << c.what << ": grown, it reaches the target";
        c.shrink(probe);
        PhysicsSteps(1);
        EXPECT_EQ(world().TouchingPairCount(), 0u) << c.what << ": shrunk, it no longer does";
        c.grow(probe);
        PhysicsSteps(1);
        EXPECT_EQ(log.Count(), 2) << c.what;
        EXPECT_EQ(&collider->Shape(), shape) << c.what << ": the same shape, resized";
        Clear();
    }
}

// A single solid collider is its body's shape without a compound, and the body turns as a compound
// of it would (the inertia of the box around it).
TEST_F(ContactRulesTest, ASingleSolidSpinsAsTheBoxAroundIt) {
    Object& cube = Make("cube");
    auto& rb = cube.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.mass = 2;
    rb.angularDrag = 0;
    cube.AddComponent<BoxCollider>().size = {1, 2, 3};
    PhysicsSteps(1);
    rb.AddTorque({0, 0, 1}, ForceMode::Impulse);
    PhysicsSteps(1);
    // A box of 1 x 2 x 3 m and 2 kg: I_z = m (x^2 + y^2) / 12.
    EXPECT_NEAR(rb.AngularVelocity().z, 1.0f / (2.0f * (1 + 4) / 12.0f), 1e-3f);
}

}  // namespace
}  // namespace rs
