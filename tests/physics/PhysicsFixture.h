#pragma once
// Scenes with bodies and colliders, and a behaviour that records the trigger contacts it is told of.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/SceneFixture.h"

namespace rs::test {

class ContactLog : public Behaviour {
  public:
    std::vector<std::string> others;  // names of the other colliders' objects, in call order
    std::function<void(Collider&)> react;
    void OnTriggerEnter(Collider& other) override {
        others.push_back(other.object().name());
        if (react) react(other);
    }
    int Count() const { return static_cast<int>(others.size()); }
};

class PhysicsFixture : public SceneFixture {
  protected:
    PhysicsWorld& world() { return scene().Module<PhysicsWorld>(); }
    // One fixed step per call (the headless frame is shorter than a step, so step frames until one ran).
    void PhysicsSteps(int steps) {
        Wake();
        for (int i = 0; i < steps; ++i) world().FixedStep(0.02f);
    }
    Object& Box(const std::string& name, Vec3 position, Vec3 size, bool trigger) {
        Object& o = Make(name);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }
    Object& Ball(const std::string& name, Vec3 position, float radius, bool trigger, bool kinematic = false) {
        Object& o = Make(name);
        o.transform().SetPosition(position);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.useGravity = false;
        rb.isKinematic = kinematic;
        auto& s = o.AddComponent<SphereCollider>();
        s.radius = radius;
        s.isTrigger = trigger;
        return o;
    }
};

}  // namespace rs::test
