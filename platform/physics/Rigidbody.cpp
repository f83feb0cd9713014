#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace rs {

RS_REGISTER_COMPONENT(Rigidbody) {
    type.Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}

namespace {
constexpr float kMinMass = 1e-4f;

// Bullet damps by v *= (1 - d)^step; a drag of k slows by v *= 1 / (1 + k * step) per step.
float DampingFor(float drag, float step) {
    if (drag <= 0) return 0;
    const float keep = std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
    return Clamp01(1.0f - keep);
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) Leave();
}

void Rigidbody::OnActiveChanged(bool activeInHierarchy) {
    if (activeInHierarchy && !IsRemoved() && !world_) {
        PhysicsWorld& w = scene().Module<PhysicsWorld>();
        if (!w.TearingDown()) Join(w);
    } else if (!activeInHierarchy && world_) {
        Leave();
    }
}

void Rigidbody::Join(PhysicsWorld& world) {
    world_ = &world;
    empty_ = std::make_unique<btEmptyShape>();
    compound_ = std::make_unique<btCompoundShape>(true, 4);
    btRigidBody::btRigidBodyConstructionInfo info(EffectiveMass(), nullptr, empty_.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f));
    info.m_friction = 0.6f;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const btTransform pose = ToBt(transform().Position(), transform().Rotation());
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    syncedMatrix_ = transform().LocalToWorld();
    usingCompound_ = false;
    appliedMass_ = appliedDrag_ = appliedAngularDrag_ = -1;
    appliedGravity_ = Vec3(1e30f);
    appliedKinematic_ = !isKinematic;  // forces the first ApplyKind
    ApplySettings();
    if (!appliedKinematic_) {
        body_->setLinearVelocity(ToBt(velocity_));
        body_->setAngularVelocity(ToBt(angularVelocity_));
    }
    Insert();
    world.Register(*this);  // colliders below pick this body up
}

void Rigidbody::Leave() {
    if (!appliedKinematic_) {
        velocity_ = FromBt(body_->getLinearVelocity());
        angularVelocity_ = FromBt(body_->getAngularVelocity());
    }
    world_->Dynamics().removeRigidBody(body_.get());
    PhysicsWorld* w = world_;
    world_ = nullptr;
    w->Unregister(*this);  // colliders that were on this body move to another one or none
    solids_.clear();
    body_.reset();
    compound_.reset();
    empty_.reset();
}

float Rigidbody::EffectiveMass() const {
    return std::max(mass, kMinMass);
}

bool Rigidbody::IsAwakeInBullet() const {
    return body_ && body_->isActive();
}

void Rigidbody::Insert() {
    int group = 0, mask = 0;  // with no solid colliders the body touches nothing
    if (usingCompound_) {
        group = appliedKinematic_ ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
        mask = appliedKinematic_ ? btBroadphaseProxy::AllFilter ^
                                       (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter)
                                 : btBroadphaseProxy::AllFilter;
    }
    world_->Dynamics().addRigidBody(body_.get(), group, mask);
}

void Rigidbody::Reinsert() {
    if (!world_ || !body_->isInWorld()) return;
    world_->Dynamics().removeRigidBody(body_.get());
    Insert();
}

void Rigidbody::ApplyMass() {
    if (mass <= 0 && mass != appliedMass_)
        Log::Printf("rigid body on '%s' has mass %g; using %g", object().name().c_str(),
                    static_cast<double>(mass), static_cast<double>(kMinMass));
    if (appliedKinematic_) {
        body_->setMassProps(0, btVector3(0, 0, 0));
    } else {
        const float m = EffectiveMass();
        btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);  // a 0.5 m ball when nothing solid gives a shape
        if (usingCompound_) compound_->calculateLocalInertia(m, inertia);
        body_->setMassProps(m, inertia);
    }
    body_->updateInertiaTensor();
    appliedMass_ = mass;
}

void Rigidbody::ApplyKind() {
    const bool wasInWorld = body_->isInWorld();
    if (wasInWorld) world_->Dynamics().removeRigidBody(body_.get());
    appliedKinematic_ = isKinematic;
    if (isKinematic) {
        // Turning kinematic drops the motion.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        velocity_ = Vec3(0);
        angularVelocity_ = Vec3(0);
        body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0);
        body_->setLinearVelocity(ToBt(velocity_));
        body_->setAngularVelocity(ToBt(angularVelocity_));
        const btTransform pose = body_->getWorldTransform();
        body_->setInterpolationWorldTransform(pose);
    }
    ApplyMass();
    if (wasInWorld) Insert();
}

void Rigidbody::ApplySettings() {
    if (isKinematic != appliedKinematic_) ApplyKind();
    if (mass != appliedMass_) ApplyMass();
    if (drag != appliedDrag_ || angularDrag != appliedAngularDrag_) {
        const float step = world_->StepLength();
        body_->setDamping(DampingFor(drag, step), DampingFor(angularDrag, step));
        appliedDrag_ = drag;
        appliedAngularDrag_ = angularDrag;
    }
    const Vec3 g = useGravity ? world_->gravity : Vec3(0);
    if (g != appliedGravity_) {
        body_->setGravity(ToBt(g));
        appliedGravity_ = g;
    }
}

void Rigidbody::AddSolid(Collider& c) {
    solids_.push_back(&c);
    RebuildShape();
}

void Rigidbody::RemoveSolid(Collider& c) {
    solids_.erase(std::remove(solids_.begin(), solids_.end(), &c), solids_.end());
    if (body_) RebuildShape();
}

btTransform Rigidbody::ChildPose(const Collider& c) const {
    if (&c.object() == &object())
        return btTransform(btQuaternion::getIdentity(), ToBt(c.center * transform().LossyScale()));
    const Mat4& m = c.transform().LocalToWorld();
    const Vec3 p = Vec3(m * Vec4(c.center, 1.0f));
    const btTransform world = ToBt(p, c.transform().Rotation());
    const btTransform self = ToBt(transform().Position(), transform().Rotation());
    return self.inverse() * world;
}

void Rigidbody::RebuildShape() {
    while (compound_->getNumChildShapes() > 0)
        compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    for (Collider* c : solids_) compound_->addChildShape(ChildPose(*c), c->Shape());
    const bool want = !solids_.empty();
    if (want != usingCompound_) {
        usingCompound_ = want;
        body_->setCollisionShape(want ? static_cast<btCollisionShape*>(compound_.get()) : empty_.get());
        Reinsert();
    } else if (body_->isInWorld()) {
        world_->Dynamics().updateSingleAabb(body_.get());
    }
    ApplyMass();
    if (!appliedKinematic_) body_->activate(true);
}

void Rigidbody::UpdateChildPose(const Collider& c) {
    const btTransform pose = ChildPose(c);
    for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
        if (compound_->getChildShape(i) != c.Shape()) continue;
        const btTransform& old = compound_->getChildTransform(i);
        if ((old.getOrigin() - pose.getOrigin()).length2() < 1e-10f &&
            old.getRotation().dot(pose.getRotation()) > 0.999999f)
            return;
        compound_->updateChildTransform(i, pose, true);
        if (body_->isInWorld()) world_->Dynamics().updateSingleAabb(body_.get());
        return;
    }
}

void Rigidbody::SyncBefore(float step) {
    ApplySettings();
    const Mat4& m = transform().LocalToWorld();
    if (m != syncedMatrix_) {
        // Moved by code: kinematic bodies follow, dynamic ones are placed there.
        syncedMatrix_ = m;
        const btTransform pose = ToBt(transform().Position(), transform().Rotation());
        body_->setWorldTransform(pose);
        if (!appliedKinematic_) {
            body_->setInterpolationWorldTransform(pose);
            body_->activate(true);
        }
        world_->Dynamics().updateSingleAabb(body_.get());
    }
    if (pendingAngularAcceleration_ != Vec3(0)) {
        if (!appliedKinematic_) {
            body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(pendingAngularAcceleration_ * step));
            body_->activate(true);
        }
        pendingAngularAcceleration_ = Vec3(0);
    }
    if (appliedKinematic_ || maxAngularVelocity <= 0) return;
    // The spin this step would end with, torques included, stays within the cap.
    const btVector3 torque = body_->getTotalTorque();
    btVector3 w = body_->getAngularVelocity();
    if (!torque.fuzzyZero()) w += body_->getInvInertiaTensorWorld() * torque * step;
    if (w.length() <= maxAngularVelocity) return;
    if (!torque.fuzzyZero()) {
        const btVector3 force = body_->getTotalForce();
        body_->clearForces();
        body_->applyCentralForce(force);
    }
    body_->setAngularVelocity(w.normalized() * maxAngularVelocity);
}

void Rigidbody::WriteBack() {
    if (appliedKinematic_ || !body_->isActive()) return;
    const btTransform& pose = body_->getWorldTransform();
    transform().SetPosition(FromBt(pose.getOrigin()));
    transform().SetRotation(FromBt(pose.getRotation()));
    syncedMatrix_ = transform().LocalToWorld();
}

Vec3 Rigidbody::Velocity() const {
    if (world_ && !appliedKinematic_) return FromBt(body_->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (world_ && !appliedKinematic_) {
        body_->setLinearVelocity(ToBt(velocity));
        body_->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    if (world_ && !appliedKinematic_) return FromBt(body_->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    angularVelocity_ = velocity;
    if (world_ && !appliedKinematic_) {
        body_->setAngularVelocity(ToBt(velocity));
        body_->activate(true);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (world_ && kinematic != appliedKinematic_) ApplyKind();
    if (!world_ && kinematic) {
        velocity_ = Vec3(0);
        angularVelocity_ = Vec3(0);
    }
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity = use;
    if (world_) {
        ApplySettings();
        if (!appliedKinematic_) body_->activate(true);
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!world_ || appliedKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(ToBt(force * EffectiveMass()));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force));
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!world_ || appliedKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(torque));
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!world_ || appliedKinematic_) return;
    const Vec3 position = transform().Position();
    const float distance = glm::length(position - centre);
    if (radius > 0 && distance > radius) return;
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vec3 from = centre;
    from.y -= upwardsModifier;  // a lowered centre throws things upwards
    Vec3 direction = position - from;
    const float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : Vec3(0, 1, 0);
    AddForce(direction * (force * falloff), mode);
}

}  // namespace rs
