#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

struct PhysicsWorld::Parts {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), parts_(std::make_unique<Parts>()), contacts_(std::make_unique<ContactWorld>()) {
    parts_->world.setGravity(ToBt(gravity));
    // Static solids sleep in Bullet; whatever moves updates its own bounds.
    parts_->world.setForceUpdateAllAabbs(false);
    colliders_.reserve(1024);
    bodies_.reserve(512);
}

PhysicsWorld::~PhysicsWorld() {
    OnSceneTeardown();
}

btDiscreteDynamicsWorld& PhysicsWorld::Dynamics() {
    return parts_->world;
}

std::size_t PhysicsWorld::TouchingPairCount() const {
    return contacts_->TouchingCount();
}

void PhysicsWorld::OnSceneTeardown() {
    // Everything leaves at once; the components' own teardown then finds nothing to undo.
    tearingDown_ = true;
    while (!colliders_.empty()) colliders_.back()->SetWorldGone();
    while (!bodies_.empty()) bodies_.back()->Leave();
}

void PhysicsWorld::Register(Collider& c) {
    c.serial_ = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    const std::size_t slot = c.slot_;
    if (slot >= colliders_.size() || colliders_[slot] != &c) return;
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = slot;
    colliders_.pop_back();
}

void PhysicsWorld::Register(Rigidbody& rb) {
    bodies_.push_back(&rb);
    ResolveBodiesBelow(rb.object());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &rb));
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c->body_ != &rb) continue;
        c->Rebind(tearingDown_ ? nullptr : c->FindBody());
    }
}

void PhysicsWorld::ResolveBodiesBelow(Object& root) {
    for (const auto& comp : root.Components()) {
        if (comp->IsRemoved()) continue;
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !c->InWorld()) continue;
        Rigidbody* body = c->FindBody();
        if (body != c->body_) c->Rebind(body);
    }
    for (Transform* child : root.transform().Children()) ResolveBodiesBelow(child->object());
}

void PhysicsWorld::FixedStep(float step) {
    stepLength_ = step;
    // Code moves and changes made since the last step.
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->SyncBefore();
    for (Rigidbody* rb : bodies_) rb->SyncBefore(step);

    parts_->world.stepSimulation(step, 0, step);

    for (Rigidbody* rb : bodies_) rb->WriteBack();
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->SyncAfter();
    contacts_->Detect();
    contacts_->Dispatch();
}

}  // namespace rs
