/*
 * Checks which trigger contacts are reported, to whom, how often and in what order. Objects carry
 * a log that stores the name of each collider they are told of and can run a reaction inside the
 * callback. A test places or moves the objects, runs fixed steps and compares the logs. A contact
 * is told once on entering and again only after the pair has been apart, so the tests run a step
 * between leaving and returning.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace rs {
namespace {

using test::ContactLog;

class TriggerContactTest : public test::PhysicsFixture {};

// A shot: a 0.2 m trigger ball at 60 m/s against a 0.5 m thick trigger wall moves 1.2 m per step.
TEST_F(TriggerContactTest, FastBulletIsReportedByAThinWallAtAnyPhase) {
    // The ball touches the wall while its centre is within 0.35 m of z = 0. From -3 it goes -1.8,
    // -0.6, 0.6 and never stops inside, so only a sweep along its path can find the wall. From
    // -2.6 it goes -1.4, -0.2 and ends a step inside. Both must give exactly one report.
    for (float start : {-3.0f, -2.9f, -2.75f, -2.6f, -2.45f, -2.3f}) {
        Object& wall = Box("wall", {0, 0, 0}, {4, 4, 0.5f}, true);
        auto& wallLog = wall.AddComponent<ContactLog>();
        Object& bullet = Ball("bullet", {0, 0, start}, 0.1f, true);
        auto& bulletLog = bullet.AddComponent<ContactLog>();
        Wake();
        bullet.GetComponent<Rigidbody>()->SetVelocity({0, 0, 60});
        PhysicsSteps(6);
        EXPECT_EQ(wallLog.Count(), 1) << "start z " << start;
        ASSERT_EQ(bulletLog.Count(), 1) << "start z " << start;
        EXPECT_EQ(bulletLog.others[0], "wall");
        // Six steps cover 7.2 m, so even the start at -3 ends at 4.2: the wall did not slow the
        // ball.
        EXPECT_GT(bullet.transform().Position().z, 3.0f);
        scene().Destroy(wall);
        scene().Destroy(bullet);
        scene().Sweep();
    }
}

TEST_F(TriggerContactTest, KinematicBodyMovedByItsTransformIsReportedOncePerVisit) {
    Object& door = Box("door", {0, 0, 5}, {2, 2, 1}, true);
    auto& log = door.AddComponent<ContactLog>();
    Object& player = Ball("player", {0, 0, 0}, 0.5f, false, true);
    auto& playerLog = player.AddComponent<ContactLog>();
    // Walks the player towards z by at most 0.25 m per step and stops within 1e-4. From 5 to 5.3
    // it moves 0.25, then 0.05. The bound of 40 steps allows 10 m, more than any walk here.
    auto walkTo = [&](float z) {
        for (int i = 0; i < 40 && std::abs(player.transform().Position().z - z) > 1e-4f; ++i) {
            const float now = player.transform().Position().z;
            player.transform().SetPosition({0, 0, now + Clamp(z - now, -0.25f, 0.25f)});
            PhysicsSteps(1);
        }
    };
    walkTo(5);
    EXPECT_EQ(log.Count(), 1);
    EXPECT_EQ(playerLog.Count(), 1);
    // The door spans z 4.5 to 5.5 and the ball's radius is 0.5, so they touch from 4 to 6. At 5.3
    // the visit goes on and nothing new is told; 9 is clear of the door.
    walkTo(5.3f);  // still inside
    EXPECT_EQ(log.Count(), 1);
    walkTo(9);
    walkTo(5);
    EXPECT_EQ(log.Count(), 2) << "again after leaving and coming back";
    EXPECT_EQ(playerLog.others, (std::vector<std::string>{"door", "door"}));
}

// Each case takes away one thing a contact needs, then moves the ball to the trigger's centre,
// where it would otherwise be reported.
TEST_F(TriggerContactTest, WhatCannotTouchReportsNothing) {
    struct Case {
        const char* what;
        std::function<void(Object& trigger, Object& ball)> setUp;
    };
    const Case cases[] = {
        {"trigger collider disabled",
         [](Object& t, Object&) { t.GetComponent<Collider>()->SetEnabled(false); }},
        {"ball collider disabled", [](Object&, Object& b) { b.GetComponent<Collider>()->SetEnabled(false); }},
        {"trigger scaled to zero", [](Object& t, Object&) { t.transform().SetLocalScale(Vec3(0)); }},
        {"ball scaled to zero", [](Object&, Object& b) { b.transform().SetLocalScale(Vec3(0)); }},
        {"ball object inactive", [](Object&, Object& b) { b.SetActive(false); }},
        {"no rigid body on either side",
         [](Object&, Object& b) { b.RemoveComponent(*b.GetComponent<Rigidbody>()); }},
        {"neither is a trigger", [](Object& t, Object&) { t.GetComponent<Collider>()->SetTrigger(false); }},
    };
    for (const Case& c : cases) {
        Object& trigger = Box("trigger", {0, 0, 0}, {2, 2, 2}, true);
        auto& log = trigger.AddComponent<ContactLog>();
        Object& ball = Ball("ball", {0, 0, -3}, 0.5f, false, true);
        Wake();
        // This step puts both objects in the world, still apart, so the change in setUp acts on
        // colliders the world already knows.
        PhysicsSteps(1);
        c.setUp(trigger, ball);
        ball.transform().SetPosition({0, 0, 0});
        PhysicsSteps(3);
        EXPECT_EQ(log.Count(), 0) << c.what;
        scene().Destroy(trigger);
        scene().Destroy(ball);
        scene().Sweep();
    }
}

TEST_F(TriggerContactTest, ReenabledOrRegrownColliderReportsAgain) {
    Object& trigger = Box("trigger", {0, 0, 0}, {2, 2, 2}, true);
    auto& log = trigger.AddComponent<ContactLog>();
    Object& ball = Ball("ball", {0, 0, 0}, 0.5f, false, true);
    PhysicsSteps(1);
    // Objects that overlap from the start count as entering on the first step.
    ASSERT_EQ(log.Count(), 1);
    trigger.GetComponent<Collider>()->SetEnabled(false);
    // A step with the collider off ends the contact, so switching it on again starts a new one.
    // The scale of zero below works the same way.
    PhysicsSteps(1);
    trigger.GetComponent<Collider>()->SetEnabled(true);
    PhysicsSteps(1);
    EXPECT_EQ(log.Count(), 2);
    ball.transform().SetLocalScale(Vec3(0));
    PhysicsSteps(1);
    ball.transform().SetLocalScale(Vec3(1));
    PhysicsSteps(1);
    EXPECT_EQ(log.Count(), 3);
    // Staying inside adds nothing to the count.
    PhysicsSteps(3);
    EXPECT_EQ(log.Count(), 3);
}

TEST_F(TriggerContactTest, BodyOnAnAncestorHearsItsChildsContacts) {
    Object& runner = Make("runner");
    auto& rb = runner.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    auto& runnerLog = runner.AddComponent<ContactLog>();
    Object& sensor = Make("sensor", &runner.transform());
    sensor.transform().SetLocalPosition({0, 0, 1});
    sensor.AddComponent<SphereCollider>().isTrigger = true;
    auto& sensorLog = sensor.AddComponent<ContactLog>();
    Object& coin = Box("coin", {0, 0, 4}, {1, 1, 1}, false);
    auto& coinLog = coin.AddComponent<ContactLog>();
    PhysicsSteps(1);
    EXPECT_EQ(sensor.GetComponent<Collider>()->attachedRigidbody(), &rb);
    // The sensor sits 1 m ahead of the runner, so moving the runner to z = 3 puts it at the coin's
    // centre, z = 4.
    runner.transform().SetPosition({0, 0, 3});
    PhysicsSteps(1);
    EXPECT_EQ(sensorLog.others, std::vector<std::string>{"coin"});
    // The runner has no collider of its own; it hears of the coin because the sensor is attached
    // to its body.
    EXPECT_EQ(runnerLog.others, std::vector<std::string>{"coin"});
    // The coin is told of the collider's object, the sensor, not of the object that holds the
    // body.
    EXPECT_EQ(coinLog.others, std::vector<std::string>{"sensor"});
}

TEST_F(TriggerContactTest, ContactsArriveInObjectOrderAndOnlyToLiveBehaviours) {
    std::vector<std::string> order;
    Object& player = Ball("player", {0, 0, -5}, 0.5f, false, true);
    for (const char* name : {"a", "b", "c"}) {
        Object& t = Box(name, {0, 0, 0}, {2, 2, 2}, true);
        t.AddComponent<ContactLog>().react = [&order, name](Collider&) { order.push_back(name); };
    }
    // A second log on the same object as a live one: b still reports through the first, while this
    // one must stay silent.
    auto& disabled = scene().Find("b")->AddComponent<ContactLog>();
    disabled.SetEnabled(false);
    PhysicsSteps(1);
    // The player enters all three boxes in a single step, so the order within that step is what
    // gets tested.
    player.transform().SetPosition({0, 0, 0});
    PhysicsSteps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(disabled.Count(), 0);
}

// Callbacks that change the world while the contacts of a step are being told.
TEST_F(TriggerContactTest, CallbacksMayRemoveDisableDeactivateAndSpawn) {
    Object& bullet = Ball("bullet", {0, 0, -3}, 0.2f, true, true);
    auto& bulletLog = bullet.AddComponent<ContactLog>();
    Object& first = Box("first", {0, 0, 0}, {2, 2, 2}, true);
    Object& second = Box("second", {0, 0, 0}, {2, 2, 2}, true);
    Object& third = Box("third", {0, 0, 0}, {2, 2, 2}, true);
    // first removes the bullet's collider: the bullet hears of first, then nothing more.
    auto& firstLog = first.AddComponent<ContactLog>();
    firstLog.react = [&](Collider& other) {
        firstLog.react = nullptr;  // once
        other.object().RemoveComponent(other);
        // The new box lies where the bullet is, but the bullet has just lost its collider, so
        // nothing is told to it in this step.
        Object& spawned = Box("spawned", {0, 0, 0}, {2, 2, 2}, true);
        spawned.AddComponent<ContactLog>();
    };
    auto& secondLog = second.AddComponent<ContactLog>();
    auto& thirdLog = third.AddComponent<ContactLog>();
    PhysicsSteps(1);
    bullet.transform().SetPosition({0, 0, 0});
    PhysicsSteps(1);
    // The bullet still hears of first although its collider went during first's callback: a
    // contact already begun is told to both sides.
    EXPECT_EQ(bulletLog.others, std::vector<std::string>{"first"});
    EXPECT_EQ(secondLog.Count(), 0);
    EXPECT_EQ(thirdLog.Count(), 0);
    // Further steps must not bring up the contacts that were dropped.
    PhysicsSteps(2);
    EXPECT_EQ(bulletLog.Count(), 1);

    // A collider added at run time reports; one deactivating itself stops the rest of its object.
    auto& fresh = bullet.AddComponent<SphereCollider>();
    fresh.radius = 0.2f;
    fresh.isTrigger = true;
    // Set before secondLate is added, while second has just one log. That log counts the contact
    // before it reacts, so its own count still becomes 1.
    second.GetComponent<ContactLog>()->react = [&](Collider&) { second.SetActive(false); };
    auto& secondLate = second.AddComponent<ContactLog>();
    PhysicsSteps(1);
    // The new collider appears inside all four boxes. First counts a second contact, and third and
    // spawned are told even though second went inactive in between.
    EXPECT_EQ(firstLog.Count(), 2);
    EXPECT_EQ(secondLog.Count(), 1);
    EXPECT_EQ(secondLate.Count(), 0) << "object went inactive during its own callback";
    EXPECT_EQ(thirdLog.Count(), 1);
    EXPECT_EQ(scene().Find("spawned")->GetComponent<ContactLog>()->Count(), 1);
}

TEST_F(TriggerContactTest, DestroyedObjectsLeaveTheWorld) {
    Object& trigger = Box("trigger", {0, 0, 0}, {2, 2, 2}, true);
    auto& log = trigger.AddComponent<ContactLog>();
    Object& ball = Ball("ball", {0, 0, -4}, 0.5f, false, true);
    PhysicsSteps(1);
    const std::size_t colliders = world().ColliderCount();
    scene().Destroy(ball);
    // The frame carries out the removal that Destroy asked for; only then are the counts compared.
    Step();
    EXPECT_EQ(world().ColliderCount(), colliders - 1);
    // The ball held the only body; the trigger box has none.
    EXPECT_EQ(world().BodyCount(), 0u);
    PhysicsSteps(2);
    EXPECT_EQ(log.Count(), 0);
}

}  // namespace
}  // namespace rs
