/*
 * Checks how a rigid body answers forces, explosions, gravity, drag, contacts and direct changes
 * of velocity or pose. Bodies are placed by hand and moved in fixed steps of 0.02 s, so most
 * expected values are plain arithmetic on step counts: 50 steps are one second. A push or velocity
 * is given between steps, the steps run, and the velocity and transform are read back. Tests that
 * loop over cases destroy their bodies and sweep the scene after each case, so the next one starts
 * without leftovers at the same spot.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace rs {
namespace {

class RigidbodyTest : public test::PhysicsFixture {
  protected:
    // Makes a dynamic 0.5 m cube with gravity off, so only what a test applies moves it. Tests
    // that need a fall switch gravity on before the first step. The reference must not be used
    // once the object is destroyed and swept.
    Rigidbody& Free(const std::string& name, Vec3 position, float mass = 1) {
        Object& o = Make(name);
        o.transform().SetPosition(position);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.mass = mass;
        rb.useGravity = false;
        o.AddComponent<BoxCollider>().size = Vec3(0.5f);
        return rb;
    }
};

// The mode decides whether step time and mass count. Force uses both: 1000 * 0.02 / 4 = 5. Impulse
// leaves out the step: 10 / 2 = 5. Acceleration leaves out the mass: 10 * 0.02 = 0.2.
// VelocityChange leaves out both, so 10 stays 10.
TEST_F(RigidbodyTest, OneStepOfForceGivesForceTimesStepOverMass) {
    struct Case {
        Vec3 force;
        float mass;
        ForceMode mode;
        Vec3 velocity;
    };
    const Case cases[] = {
        {{0, 0, 1000}, 1, ForceMode::Force, {0, 0, 20}},
        {{0, 0, 1000}, 4, ForceMode::Force, {0, 0, 5}},
        {{50, 0, 0}, 0.5f, ForceMode::Force, {2, 0, 0}},
        {{0, 200, -400}, 2, ForceMode::Force, {0, 2, -4}},
        {{0, 0, 10}, 2, ForceMode::Impulse, {0, 0, 5}},
        {{0, 0, 10}, 2, ForceMode::Acceleration, {0, 0, 0.2f}},
        {{0, 0, 10}, 2, ForceMode::VelocityChange, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        Rigidbody& rb = Free("body", {0, 0, 0}, c.mass);
        Wake();
        rb.AddForce(c.force, c.mode);
        PhysicsSteps(1);
        const Vec3 v = rb.Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f) << "mass " << c.mass << " mode " << static_cast<int>(c.mode);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f) << "mass " << c.mass << " mode " << static_cast<int>(c.mode);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-3f) << "mass " << c.mass << " mode " << static_cast<int>(c.mode);
        // The second step gets no new force, so the velocity must hold still; a force left in the
        // accumulator would add its share again.
        PhysicsSteps(1);
        EXPECT_NEAR(glm::length(rb.Velocity() - v), 0.0f, 1e-3f) << "a force lasts one step";
        // Two steps at full speed: the first step already moves the body with its new velocity.
        // For 20 m/s that is 20 * 0.04 = 0.8 m.
        EXPECT_NEAR(rb.transform().Position().z, v.z * 0.04f, 1e-3f);
        scene().Destroy(rb.object());
        scene().Sweep();
    }
}

TEST_F(RigidbodyTest, KinematicOnAndOffDropsTheMotion) {
    Rigidbody& rb = Free("case", {0, 0, 0});
    PhysicsSteps(1);
    rb.SetVelocity({3, 4, 5});
    rb.SetAngularVelocity({1, 2, 3});
    // The torque is still waiting for a step when the body turns kinematic.
    rb.AddTorque({0, 0, 5});
    // A velocity that was set reads back at once, without a step in between.
    EXPECT_EQ(rb.Velocity(), Vec3(3, 4, 5));
    rb.SetKinematic(true);
    rb.SetKinematic(false);
    EXPECT_EQ(rb.Velocity(), Vec3(0));
    EXPECT_EQ(rb.AngularVelocity(), Vec3(0));
    // Velocity left over from before the switch would show here as a drift away from the origin.
    PhysicsSteps(3);
    EXPECT_NEAR(glm::length(rb.transform().Position()), 0.0f, 1e-5f);
    // Kinematic bodies keep the velocity they are given (and move only with their transform).
    rb.SetKinematic(true);
    rb.SetVelocity({0, 0, 7});
    PhysicsSteps(2);
    EXPECT_EQ(rb.Velocity(), Vec3(0, 0, 7));
    EXPECT_NEAR(glm::length(rb.transform().Position()), 0.0f, 1e-5f);
    rb.AddForce({0, 0, 100});  // ignored while kinematic
    // Leaving the kinematic state keeps the velocity given during it, unlike the one from before
    // it, which was dropped. Had the force counted too, z would be 7 + 100 * 0.02 = 9.
    rb.SetKinematic(false);
    PhysicsSteps(1);
    EXPECT_NEAR(rb.Velocity().z, 7.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayFromItsCentreWithinItsRadius) {
    Rigidbody& near = Free("near", {2, 0, 0});
    Rigidbody& far = Free("far", {0, 0, -8});
    Rigidbody& outside = Free("outside", {0, 11, 0});
    Wake();
    for (Rigidbody* rb : {&near, &far, &outside})
        rb->AddExplosionForce(1000, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    PhysicsSteps(1);
    EXPECT_NEAR(near.Velocity().x, 1000 * 0.8f, 0.5f);
    EXPECT_NEAR(near.Velocity().y, 0, 1e-3f);
    EXPECT_NEAR(far.Velocity().z, -1000 * 0.2f, 0.5f);
    EXPECT_EQ(outside.Velocity(), Vec3(0));
    // A lowered centre lifts what it throws.
    Rigidbody& lifted = Free("lifted", {3, 0, 0});
    PhysicsSteps(1);
    // The centre is lowered by 3 to (0, -3, 0), so the direction to the body at (3, 0, 0) is (3,
    // 3, 0) and x and y come out equal. The velocity is read without a step, before anything else
    // can change it.
    lifted.AddExplosionForce(100, {0, 0, 0}, 10, 3, ForceMode::VelocityChange);
    EXPECT_GT(lifted.Velocity().y, 0.0f);
    EXPECT_NEAR(lifted.Velocity().y, lifted.Velocity().x, 1e-3f);
}

TEST_F(RigidbodyTest, FallingBoxLandsAndRestsOnTheGround) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    Rigidbody& crate = Free("crate", {0, 3, 0});
    crate.useGravity = true;
    crate.transform().SetEulerAngles({0, 30, 0});
    // Three seconds, while the 2.75 m drop takes about 0.75 s; the rest is time to come to rest.
    PhysicsSteps(150);
    const Vec3 p = crate.transform().Position();
    // The top of the ground is at y = 0, so a 0.5 m cube lying flat has its centre at 0.25. The
    // turn about y leaves it flat.
    EXPECT_NEAR(p.y, 0.25f, 0.03f);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_LT(glm::length(crate.Velocity()), 0.05f);
    // A dynamic body placed by code takes the new pose and falls again.
    crate.transform().SetPosition({5, 2, 0});
    PhysicsSteps(1);
    EXPECT_NEAR(crate.transform().Position().x, 5.0f, 1e-4f);
    EXPECT_LT(crate.transform().Position().y, 2.0f);
    // The ground reaches to x = 10, so the crate at x = 5 lands on it again, at the same height as
    // before.
    PhysicsSteps(100);
    EXPECT_NEAR(crate.transform().Position().y, 0.25f, 0.03f);
}

// Settling needs three things together: the settles flag, a sleeping body and a viewpoint that has
// gone past it. The crate lacks only the flag and acts as the control.
TEST_F(RigidbodyTest, RestingDebrisTheViewHasPassedLeavesTheWorldUntilPushed) {
    Box("ground", {0, -0.5f, 0}, {50, 1, 50}, false);
    Rigidbody& debris = Free("debris", {0, 1, 0});
    debris.useGravity = true;
    debris.settles = true;
    Rigidbody& crate = Free("crate", {2, 1, 0});
    crate.useGravity = true;
    scene().SetViewpoint({0, 5, -10}, {0, 0, 1});  // looking on at both
    PhysicsSteps(120);
    // Sleep comes first: without it the next check would pass for the wrong reason.
    ASSERT_TRUE(debris.IsSleeping());
    EXPECT_FALSE(debris.IsSettled()) << "in view, it stays in the world";
    const Vec3 rest = debris.transform().Position();
    scene().SetViewpoint({0, 5, 10}, {0, 0, 1});  // the view has moved on past them
    PhysicsSteps(2);
    EXPECT_TRUE(debris.IsSettled());
    EXPECT_FALSE(crate.IsSettled()) << "only debris settles";
    EXPECT_EQ(debris.transform().Position(), rest) << "it lies where it came to rest";
    // Pushed, it is back in the world: it moves, and lands on the ground again.
    debris.AddForce(Vec3(0, 3, 0), ForceMode::VelocityChange);
    // Five steps at 3 m/s up, less gravity, lift it by about 0.24 m, well over the 0.1 m asked
    // for.
    PhysicsSteps(5);
    EXPECT_FALSE(debris.IsSettled());
    EXPECT_GT(debris.transform().Position().y, rest.y + 0.1f);
    PhysicsSteps(120);
    EXPECT_NEAR(debris.transform().Position().y, rest.y, 0.03f);
}

TEST_F(RigidbodyTest, ABodyBelowEverythingFallsAsBeforeAndIsStillHitFromAbove) {
    Box("ledge", {0, -0.5f, 0}, {4, 1, 4}, false);
    Rigidbody& first = Free("first", {0, -3, 0});  // already below the ledge
    first.useGravity = true;
    // Half a second of fall. Stepping gives a drop of about 1.28 m against 1.23 m from the
    // formula, which is why the position check below allows 0.1.
    PhysicsSteps(25);
    // Nothing is below it: it falls exactly as a free body does, v = g t.
    EXPECT_NEAR(first.Velocity().y, -9.81f * 0.5f, 0.02f);
    EXPECT_NEAR(first.transform().Position().y, -3 - 0.5f * 9.81f * 0.5f * 0.5f, 0.1f);
    // A second one thrown down after it, faster, catches it up and pushes it on.
    Rigidbody& second = Free("second", {0, -0.5f, 5});
    second.useGravity = true;
    second.transform().SetPosition({0, first.transform().Position().y + 2.0f, 0});
    second.SetVelocity({0, -30, 0});
    const float before = first.Velocity().y;
    // The faces are 1.5 m apart and close at about 25 m/s, so they meet within a few of these ten
    // steps.
    PhysicsSteps(10);
    // Gravity alone adds 9.81 * 0.2 = 1.96 m/s in ten steps; the further 1 m/s can come only from
    // the hit.
    EXPECT_LT(first.Velocity().y, before - 9.81f * 0.2f - 1.0f) << "it was hit, not passed through";
    EXPECT_GT(second.transform().Position().y, first.transform().Position().y);
}

TEST_F(RigidbodyTest, TriggersNeverPush) {
    Box("volume", {0, -0.5f, 0}, {20, 1, 20}, true);
    Rigidbody& crate = Free("crate", {0, 1, 0});
    crate.useGravity = true;
    PhysicsSteps(60);
    // The volume ends at y = -1, so being below -2 means the crate went right through. A free fall
    // of 1.2 s from y = 1 ends near -6.
    EXPECT_LT(crate.transform().Position().y, -2.0f);
}

// The collider is swapped after the force and torque are given but before the step that uses them,
// so the waiting push must survive the swap. Mass and gravity are left at their defaults, and the
// expected velocity depends on both.
TEST_F(RigidbodyTest, ThrownPieceGetsABodyThenASolidBoxAtRunTime) {
    Box("ground", {0, -0.5f, 0}, {50, 1, 50}, false);
    Object& piece = Make("piece");
    piece.transform().SetPosition({0, 1, 0});
    auto& trigger = piece.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    PhysicsSteps(1);
    auto& rb = piece.AddComponent<Rigidbody>();
    EXPECT_EQ(trigger.attachedRigidbody(), &rb);
    rb.AddForce({0, 200, -400});
    rb.AddTorque({-200, 200, -400});
    piece.RemoveComponent(trigger);
    piece.AddComponent<BoxCollider>().size = Vec3(0.2f);
    PhysicsSteps(1);
    // 200 * 0.02 = 4 m/s up from the force, less one step of gravity.
    EXPECT_NEAR(rb.Velocity().y, 4.0f - 9.81f * 0.02f, 1e-3f);
    EXPECT_NEAR(glm::length(rb.AngularVelocity()), 7.0f, 0.02f) << "spin capped";
    PhysicsSteps(300);
    // The 0.2 m box rests at 0.1 when flat; the tolerance also takes in a slightly raised or
    // tilted pose.
    EXPECT_NEAR(piece.transform().Position().y, 0.12f, 0.06f) << "the solid box lands on the ground";
}

TEST_F(RigidbodyTest, DragSlowsAndGravityCanBeSwitched) {
    Rigidbody& rb = Free("body", {0, 0, 0});
    rb.drag = 5;
    rb.SetVelocity({0, 0, 10});
    PhysicsSteps(1);
    // Drag divides the velocity by 1 + drag * step: 10 / 1.1 = 9.09. It does not subtract a share,
    // which would give 9.
    EXPECT_NEAR(rb.Velocity().z, 10 / (1 + 5 * 0.02f), 1e-3f);
    rb.drag = 0;
    rb.SetUseGravity(true);
    rb.SetVelocity({0, 0, 0});
    PhysicsSteps(1);
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 0.02f, 1e-4f);
    // The world's gravity is read afresh in each step: the next one adds 20 * 0.02 = 0.4 to the
    // 0.196 already there.
    world().gravity = Vec3(0, -20, 0);
    PhysicsSteps(1);
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 0.02f - 20 * 0.02f, 1e-4f);
}

// The comparison is exact, with no tolerance, so the drifting path must do the same float
// arithmetic as Bullet. A change that only reorders its operations can break this test.
TEST_F(RigidbodyTest, ABodyThatTouchesNothingMovesAsBulletWouldMoveIt) {
    // An ended bullet (its collider off) drifts outside Bullet's world; a twin whose trigger is on
    // is moved by Bullet itself, touching nothing. Same mass, inertia, drag, gravity, forces and
    // spin: the same poses and velocities, step for step, until both fall asleep at rest, a drag
    // changed in flight included.
    struct Case {
        const char* what;
        bool gravity;
        float drag;
        Vec3 velocity, spin, force, torque;
    };
    const Case cases[] = {
        {"a fired bullet", false, 0.0f, {0, 0, 60}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"a thrown copy", true, 0.0f, {0, 0, 0}, {0, 0, 0}, {0, 200, -400}, {-200, 200, -400}},
        {"a spinning, dragged body", false, 2.0f, {3, 1, 0}, {1, 2, 3}, {0, 0, 0}, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        Rigidbody* bodies[2];
        for (int i = 0; i < 2; ++i) {
            // Both balls start at the same point. They can share it because both are triggers, and
            // triggers do not push each other.
            Object& o = Ball(i == 0 ? "in Bullet" : "drifting", {0, 500, 0}, 0.1f, true);
            bodies[i] = o.GetComponent<Rigidbody>();
            bodies[i]->useGravity = c.gravity;
            bodies[i]->drag = c.drag;
        }
        // Both bodies take this first step with their colliders on; only then does the second one
        // leave Bullet's world.
        PhysicsSteps(1);
        bodies[1]->object().GetComponent<Collider>()->SetEnabled(false);
        for (Rigidbody* rb : bodies) {
            rb->SetVelocity(c.velocity);
            rb->SetAngularVelocity(c.spin);
            rb->AddForce(c.force);
            rb->AddTorque(c.torque);
        }
        for (int step = 0; step < 300; ++step) {
            // Only the third case has drag to double, from 2 to 4; in the others it stays 0.
            if (step == 100)
                for (Rigidbody* rb : bodies) rb->drag = c.drag * 2.0f;  // a new drag in flight
            PhysicsSteps(1);
            const Transform& a = bodies[0]->transform();
            const Transform& b = bodies[1]->transform();
            ASSERT_EQ(a.Position(), b.Position()) << c.what << ", step " << step;
            ASSERT_EQ(a.Rotation(), b.Rotation()) << c.what << ", step " << step;
            ASSERT_EQ(bodies[0]->Velocity(), bodies[1]->Velocity()) << c.what << ", step " << step;
            ASSERT_EQ(bodies[0]->AngularVelocity(), bodies[1]->AngularVelocity())
                << c.what << ", step " << step;
        }
        // Only the bullet case starts with speed along z: 300 steps at 60 m/s make 360 m.
        if (c.velocity.z > 0) {
            EXPECT_GT(bodies[1]->transform().Position().z, 300.0f) << "it keeps flying";
        }
        for (Rigidbody* rb : bodies) scene().Destroy(rb->object());
        scene().Sweep();
    }
}

TEST_F(RigidbodyTest, ABodyThatFallsOutOfTheWorldRestsThereUntilMovedOrPushed) {
    world().fallLimit = -10.0f;
    for (const bool solid : {true, false}) {  // in Bullet's world, and drifting outside it
        Rigidbody& rb = Free(solid ? "case" : "ended bullet", {0, 0, 0});
        rb.useGravity = true;
        PhysicsSteps(1);
        if (!solid) rb.object().GetComponent<Collider>()->SetEnabled(false);
        int steps = 0;
        // A fall of 10 m takes about 72 steps, so the bound of 200 only stops a body that never
        // falls from hanging the test.
        while (rb.transform().Position().y >= -10.0f && steps < 200) {
            PhysicsSteps(1);
            ++steps;
        }
        ASSERT_LT(steps, 200) << "it falls";
        const Vec3 rest = rb.transform().Position();
        // The body must stay exactly where the step past the limit left it, with no speed; it is
        // not put back at the limit.
        PhysicsSteps(20);
        EXPECT_EQ(rb.transform().Position(), rest) << (solid ? "solid" : "drifting");
        EXPECT_EQ(rb.Velocity(), Vec3(0));
        // Brought back by code, it falls again; pushed, it moves.
        rb.transform().SetPosition({0, 0, 0});
        PhysicsSteps(5);
        EXPECT_LT(rb.transform().Position().y, -0.01f);
        while (rb.transform().Position().y >= -10.0f) PhysicsSteps(1);
        // One more step past the limit lets the body come to rest before it is pushed.
        PhysicsSteps(1);
        rb.AddForce({0, 0, 500});
        // 500 * 0.02 gives 10 m/s, so two steps carry it about 0.4 m.
        PhysicsSteps(2);
        EXPECT_GT(rb.transform().Position().z, rest.z + 0.1f) << "a push wakes it";
        scene().Destroy(rb.object());
        scene().Sweep();
    }
}

TEST_F(RigidbodyTest, CopiesKeepTheDesignerFields) {
    Object& tmpl = scene().CreateTemplateObject("tmpl");
    auto& rb = tmpl.AddComponent<Rigidbody>();
    rb.mass = 3;
    rb.useGravity = false;
    rb.drag = 0.5f;
    auto& cap = tmpl.AddComponent<CapsuleCollider>();
    cap.isTrigger = true;
    cap.center = {0, 1, 0};
    cap.height = 3;
    cap.direction = 2;
    Step();
    EXPECT_EQ(world().BodyCount(), 0u) << "templates stay out of the world";
    Object* copy = scene().Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    auto* rb2 = copy->GetComponent<Rigidbody>();
    auto* cap2 = copy->GetComponent<CapsuleCollider>();
    ASSERT_TRUE(rb2 && cap2);
    EXPECT_EQ(rb2->mass, 3);
    EXPECT_FALSE(rb2->UsesGravity());
    EXPECT_EQ(rb2->drag, 0.5f);
    EXPECT_TRUE(cap2->isTrigger);
    EXPECT_EQ(cap2->center, Vec3(0, 1, 0));
    EXPECT_EQ(cap2->height, 3);
    EXPECT_EQ(cap2->direction, 2);
    // No step has run since the copy was made, so Instantiate itself must bring the body into the
    // world. The collider must also be attached to the copy's own body, not the template's.
    EXPECT_EQ(world().BodyCount(), 1u);
    EXPECT_EQ(cap2->attachedRigidbody(), rb2);
    // A collider switched off on the template is off on its copies, and can be switched on.
    cap.SetEnabled(false);
    Object* quiet = scene().Instantiate(tmpl);
    auto* cap3 = quiet->GetComponent<CapsuleCollider>();
    EXPECT_FALSE(cap3->enabled());
    EXPECT_FALSE(cap3->InWorld());
    cap3->SetEnabled(true);
    EXPECT_TRUE(cap3->InWorld());
}

}  // namespace
}  // namespace rs
