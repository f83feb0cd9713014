/*
 * Ties a component's transform and settings to one btRigidBody and keeps the two in step.
 * OnActiveChanged makes it join or leave the PhysicsWorld; Attach and Detach lead to Reshape,
 * which picks the shape and with it the mass, the flags and whether the body is in Bullet's world.
 * Around each step SyncBefore carries settings and code moves into Bullet, then AfterStep writes
 * the pose back and sweeps the colliders; a body outside Bullet's world is moved by Drift instead.
 * The applied fields hold what Bullet was last given, so most setters only change a field and set
 * syncWanted_.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerContacts.h"

namespace rs {

RS_REGISTER_COMPONENT(Rigidbody) {
    type.Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Field("settles", &Rigidbody::settles);
}

namespace {
// Floor for the mass of a dynamic body: Bullet takes a mass of zero as static and works with 1 /
// mass.
constexpr float kMinMass = 1e-4f;

// Bullet damps by v *= (1 - d)^step; a drag of k slows by v *= 1 / (1 + k * step) per step.
float DampingFor(float drag, float step) {
    // Zero or negative drag means no damping.
    if (drag <= 0) return 0;
    // The outer power undoes Bullet's own power of step. With drag 1 and step 0.02, 1 / 1.02 is
    // 0.9804 and its 50th power 0.3715, so the damping is 0.6285; Bullet's (1 - 0.6285)^0.02 gives
    // 0.9804 per step again.
    const float keep = std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
    return Clamp01(1.0f - keep);
}

// The inertia of the box around a shape, as Bullet gives a compound shape.
btVector3 BoxInertia(const btCollisionShape& shape, float mass) {
    btTransform identity;
    identity.setIdentity();
    btVector3 low, high;
    shape.getAabb(identity, low, high);
    const btVector3 l = high - low;
    // Solid box formula, m / 12 times the sum of the squares of the other two sides. A box of 1 x
    // 2 x 3 with mass 12 gives (13, 10, 5).
    return btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(),
                     l.x() * l.x() + l.y() * l.y()) *
           (mass / 12.0f);
}
}  // namespace

Rigidbody::Rigidbody() = default;

// The world keeps plain pointers to its bodies, so one still joined must take itself out before it
// dies.
Rigidbody::~Rigidbody() {
    if (world_) Leave();
}

// world_ doubles as the "joined" mark, so a repeated call with the same state does nothing. No
// body joins a world that is being torn down, as that would refill the list being emptied.
void Rigidbody::OnActiveChanged(bool activeInHierarchy) {
    if (activeInHierarchy && !IsRemoved() && !world_) {
        PhysicsWorld& w = scene().Module<PhysicsWorld>();
        if (!w.TearingDown()) Join(w);
    } else if (!activeInHierarchy && world_) {
        Leave();
    }
}

// The listening flags are brought up to date first, then the pairs are looked for again, so that
// the search runs with the new flags. Triggers with a presence of their own are repaired one by
// one, as the body's pairs do not include theirs.
void Rigidbody::OnTriggerListenersChanged() {
    if (!world_) return;
    RefreshListens();
    for (Collider* c : attached_) c->RefreshListens();
    RepairPairs();
    for (Collider* c : attached_)
        if (c->presence_ == Collider::Presence::Own) c->Repair();
}

// Bullet's objects are made at the first join and kept for later ones; the rest is reset at each
// join. The body starts with the empty shape and gets a real one when colliders attach and Reshape
// runs.
void Rigidbody::Join(PhysicsWorld& world) {
    world_ = &world;
    if (!body_) {
        empty_ = std::make_unique<btEmptyShape>();
        compound_ = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(EffectiveMass(), nullptr, empty_.get(),
                                                      btVector3(0.1f, 0.1f, 0.1f));
        info.m_friction = 0.6f;
        body_ = std::make_unique<btRigidBody>(info);
        body_->setUserPointer(this);
        body_->setUserIndex(kBulletTag);
        // Without this flag Bullet would put the world's gravity on the body whenever it is added,
        // overriding useGravity.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    shape_ = empty_.get();
    kind_ = ShapeKind::Empty;
    body_->setCollisionShape(shape_);
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const btTransform pose = ToBt(transform().Position(), transform().Rotation());
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    body_->clearForces();
    syncedMatrix_ = transform().LocalToWorld();
    // Values no ordinary setting equals, so that ApplySettings hands everything to Bullet again
    // after a rejoin.
    appliedMass_ = appliedDrag_ = appliedAngularDrag_ = -1;
    appliedGravity_ = Vec3(1e30f);
    appliedKinematic_ = !isKinematic;  // forces the first ApplyKind
    ApplySettings();
    if (!appliedKinematic_) {
        body_->setLinearVelocity(ToBt(velocity_));
        body_->setAngularVelocity(ToBt(angularVelocity_));
    }
    // The body enters Bullet's world when it takes a shape (UseShape): one without a touchable
    // collider cannot meet anything there, and drifts by its own velocity (Drift).
    world.Register(*this);  // colliders below pick this body up
    world.FollowPose(object());
    // Has the next step call SyncBefore even if the body is not awake, as that is what clears the
    // pose report.
    syncWanted_ = true;
}

// Order matters here: the velocities are read while the body still holds them, so that a later
// Join can give them back, and Bullet's world is left while world_ can still be reached.
void Rigidbody::Leave() {
    if (!appliedKinematic_) {
        velocity_ = FromBt(body_->getLinearVelocity());
        angularVelocity_ = FromBt(body_->getAngularVelocity());
    }
    SetInBullet(false);
    PhysicsWorld* w = world_;
    // Cleared before the calls below: Reshape then returns at once while the colliders move away,
    // and UnfollowPose no longer counts this body as a reason to keep listening.
    world_ = nullptr;
    w->Unregister(*this);  // colliders that were on this body move to another one or none
    w->UnfollowPose(object());
    attached_.clear();
    solids_.clear();
    representative_ = nullptr;
    kind_ = ShapeKind::Empty;
    // The shape in use may be a collider's, and the colliders have moved on; the body must not
    // keep pointing at it.
    shape_ = empty_.get();
    body_->setCollisionShape(shape_);
}

float Rigidbody::EffectiveMass() const {
    return std::max(mass, kMinMass);
}

// True for a kinematic body too, since it is held in DISABLE_DEACTIVATION, which Bullet counts as
// active.
bool Rigidbody::IsAwakeInBullet() const {
    return body_ && body_->isActive();
}

// Finds the collider behind a child index of a Bullet contact or query. It relies on the
// compound's children standing in the order of solids_, as RebuildCompound adds them; a shape used
// directly has no children, so the index is ignored. An index out of range gives null.
Collider* Rigidbody::ColliderAt(int child) const {
    switch (kind_) {
        case ShapeKind::Trigger:
            return representative_;
        case ShapeKind::Solids:
            if (shape_ != compound_.get()) return solids_.empty() ? nullptr : solids_[0];
            return child >= 0 && child < static_cast<int>(solids_.size())
                       ? solids_[static_cast<std::size_t>(child)]
                       : nullptr;
        case ShapeKind::Empty:
            break;
    }
    return nullptr;
}

// One listener is enough: the body listens if its own object or that of any solid takes trigger
// calls.
void Rigidbody::RefreshListens() {
    solidsListen_ = object().TakesTriggerCalls();
    for (const Collider* c : solids_)
        if (c->object().TakesTriggerCalls()) solidsListen_ = true;
}

void Rigidbody::Attach(Collider& c) {
    attached_.push_back(&c);
    Reshape();
}

void Rigidbody::Detach(Collider& c) {
    attached_.erase(std::remove(attached_.begin(), attached_.end(), &c), attached_.end());
    if (representative_ == &c) representative_ = nullptr;
    Reshape();
}

void Rigidbody::Reshape() {
    if (!world_) return;
    solids_.clear();
    for (Collider* c : attached_)
        if (c->Touchable() && !c->trigger_) solids_.push_back(c);
    // With no solid, a trigger on the body's own object stands for the body (keeping the one it had).
    auto standsIn = [this](const Collider* c) {
        // The trigger's shape is used with no offset, so it must sit on the body's own object with
        // its centre at zero.
        return c && c->Touchable() && c->trigger_ && &c->object() == &object() && c->builtCenter_ == Vec3(0);
    };
    Collider* rep = nullptr;
    if (solids_.empty()) {
        if (standsIn(representative_)) rep = representative_;
        for (std::size_t i = 0; !rep && i < attached_.size(); ++i)
            if (standsIn(attached_[i])) rep = attached_[i];
    }
    representative_ = rep;
    RefreshListens();
    const Collider* touchesAs = !solids_.empty() ? solids_[0] : rep;
    layerBit_ = touchesAs ? touchesAs->LayerBit() : 1u;
    layerMask_ = touchesAs ? touchesAs->LayerMask() : 0xffffffffu;
    for (Collider* c : attached_) {
        Collider::Presence p = Collider::Presence::None;
        if (!c->trigger_)
            p = c->Touchable() ? Collider::Presence::Body : Collider::Presence::None;
        else if (c == rep)
            p = Collider::Presence::Body;
        else if (c->Touchable() || c->presence_ == Collider::Presence::Own)
            p = Collider::Presence::Own;  // a switched-off trigger keeps its place, asleep
        c->SetPresence(p);
    }
    if (!solids_.empty()) {
        const Collider& first = *solids_[0];
        const bool direct =
            solids_.size() == 1 && &first.object() == &object() && first.builtCenter_ == Vec3(0);
        // A single centred solid needs no compound around it; ApplyMass then works out the inertia
        // from its box, so it matches what a compound would give.
        if (direct) {
            UseShape(&solids_[0]->Shape(), ShapeKind::Solids);
        } else {
            RebuildCompound();
            UseShape(compound_.get(), ShapeKind::Solids);
        }
    } else if (rep) {
        UseShape(&rep->Shape(), ShapeKind::Trigger);
    } else {
        UseShape(empty_.get(), ShapeKind::Empty);
    }
}

void Rigidbody::RebuildCompound() {
    while (compound_->getNumChildShapes() > 0)
        compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    for (Collider* c : solids_) compound_->addChildShape(ChildPose(*c), &c->Shape());
}

// Order matters: the shape and kind are set before ApplyMass, which takes the inertia from them,
// and before the body enters the world, which takes its bounds from them.
void Rigidbody::UseShape(btCollisionShape* shape, ShapeKind kind) {
    shape_ = shape;
    kind_ = kind;
    // Whether the body is in Bullet's world is decided anew below. CheckReach drops a body from
    // its list once outOfReach_ is false.
    settled_ = false;
    outOfReach_ = false;
    body_->setCollisionShape(shape);
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (kind != ShapeKind::Solids) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body_->setCollisionFlags(flags);
    ApplyMass();
    SetInBullet(kind != ShapeKind::Empty);
    // A body that was in the world already is not added again by SetInBullet, so its bounds and
    // pairs are still those of the old shape.
    RepairPairs();
    if (!appliedKinematic_) body_->activate(true);
}

// Asking for the state it already has does nothing, so callers need not check and a body is never
// added twice. Needs world_ when the state changes.
void Rigidbody::SetInBullet(bool in) {
    if (in == inBullet_) return;
    if (in)
        world_->Dynamics().addRigidBody(body_.get());
    else
        world_->Dynamics().removeRigidBody(body_.get());
    inBullet_ = in;
}

void Rigidbody::Drift(float step) {
    // What Bullet's step does to a body that touches nothing, in its order: gravity and damping,
    // the velocities changed by the forces (and the spin's gyroscopic term) as the solver changes
    // them, the pose integrated, the forces cleared, and sleep once it has been slow long enough.
    btRigidBody& b = *body_;
    if (!b.isActive()) return;
    // Angular damping is not asked about, as it has no spin to act on.
    const bool coasting = b.getTotalForce().isZero() && b.getTotalTorque().isZero() &&
                          b.getGravity().isZero() && b.getLinearDamping() == 0 &&
                          b.getAngularVelocity().isZero();
    if (coasting) {
        // Nothing pushes, pulls, slows or turns it (an ended bullet): the steps below would leave
        // both velocities as they are, so only the move is left.
        Coast(b, step);
    } else {
        Push(b, step);
    }
    b.updateDeactivation(step);
    // Uses the same sleep delay PhysicsWorld sets for Bullet: at 0.4 s and steps of 0.02 s, about
    // twenty slow steps in a row.
    if (b.wantsSleeping()) {
        b.setActivationState(ISLAND_SLEEPING);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.setActivationState(ACTIVE_TAG);  // as Bullet's step leaves an awake body
    }
}

// Moves the body in a straight line and leaves its rotation alone: 20 m/s over 0.02 s is 0.4 m.
// The interpolation values are set too, as Bullet keeps them beside the pose. Clearing turned_
// tells WriteBack to leave the object's rotation as it is.
void Rigidbody::Coast(btRigidBody& b, float step) {
    btTransform next = b.getWorldTransform();
    next.setOrigin(next.getOrigin() + b.getLinearVelocity() * step);
    b.setWorldTransform(next);
    b.setInterpolationWorldTransform(next);
    b.setInterpolationLinearVelocity(b.getLinearVelocity());
    b.setInterpolationAngularVelocity(b.getAngularVelocity());
    turned_ = false;
}

// Damping acts on the old velocity and the forces are added after it. Rising at 10 m/s with a keep
// of 0.98 and gravity of -9.81, a step of 0.02 gives 9.8 - 0.1962 = 9.6038 m/s. The pose is then
// moved with the new velocity.
void Rigidbody::Push(btRigidBody& b, float step) {
    b.applyGravity();
    // Bullet's applyDamping: each velocity's x, y and z times (1 - damping)^step.
    DampingKeep& keep = dampingKeep_;
    // The two powers are worked out again only when a damping or the step length changes;
    // otherwise the kept factors serve.
    if (keep.linearDamping != b.getLinearDamping() || keep.angularDamping != b.getAngularDamping() ||
        keep.step != step) {
        keep = {b.getLinearDamping(), b.getAngularDamping(), step, btPow(1.0f - b.getLinearDamping(), step),
                btPow(1.0f - b.getAngularDamping(), step)};
    }
    btVector3 linear = b.getLinearVelocity();
    btVector3 angular = b.getAngularVelocity();
    for (int i = 0; i < 3; ++i) {
        linear[i] *= keep.linear;
        angular[i] *= keep.angular;
    }
    b.setAngularVelocity(angular);
    b.setLinearVelocity(linear + b.getTotalForce() * (b.getInvMass() * step));
    const bool spinning = !angular.isZero();  // no spin, no gyroscopic term
    if (spinning || !b.getTotalTorque().isZero()) {
        btVector3 spin = b.getTotalTorque() * b.getInvInertiaTensorWorld() * step;
        if (spinning && (b.getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY))
            spin += b.computeGyroscopicImpulseImplicit_Body(step);
        b.setAngularVelocity(b.getAngularVelocity() + spin);
    }
    if (b.getAngularVelocity().isZero()) {
        // No spin: the rotation stays as it is (Bullet would only round it again), and so do the
        // world inertia and the object's rotation.
        Coast(b, step);
    } else {
        btTransform next;
        b.predictIntegratedTransform(step, next);
        // Also brings the world inertia and the interpolation values up to date with the new pose.
        b.proceedToTransform(next);
        turned_ = true;
    }
    // Takes away the gravity added above along with the pushes; left in, they would act again in
    // the next step.
    b.clearForces();
}

void Rigidbody::RepairPairs() {
    if (!inBullet_) return;
    if (kind_ == ShapeKind::Empty) {
        Unpair(world_->Dynamics(), *body_);
        return;
    }
    // The new bounds must come first, as the search for pairs goes by them.
    world_->Dynamics().updateSingleAabb(body_.get());
    Repair(world_->Dynamics(), *body_);
}

// Where a collider's shape sits in the body's space. On the body's own object there is only the
// scaled centre: a centre of (0, 1, 0) at scale 2 gives (0, 2, 0). For another object the shape's
// world pose is taken back through the body's unscaled pose.
btTransform Rigidbody::ChildPose(const Collider& c) const {
    if (&c.object() == &object())
        return btTransform(btQuaternion::getIdentity(), ToBt(c.center * transform().LossyScale()));
    const btTransform self = ToBt(transform().Position(), transform().Rotation());
    return self.inverse() * c.ShapePose();
}

// For a collider whose shape changed size in place. The compound must work out its bounds again,
// the inertia depends on the size, and a resting body is woken because what held it may no longer
// touch.
void Rigidbody::ChildResized(const Collider& c) {
    if (shape_ == compound_.get()) {
        for (int i = 0; i < compound_->getNumChildShapes(); ++i)
            if (compound_->getChildShape(i) == &const_cast<Collider&>(c).Shape())
                compound_->updateChildTransform(i, ChildPose(c), true);
    }
    ApplyMass();
    if (inBullet_ && kind_ != ShapeKind::Empty) world_->Dynamics().updateSingleAabb(body_.get());
    if (!appliedKinematic_) body_->activate(true);
}

void Rigidbody::UpdateChildPose(const Collider& c) {
    if (shape_ != compound_.get()) return;
    const btTransform pose = ChildPose(c);
    for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
        if (compound_->getChildShape(i) != &const_cast<Collider&>(c).Shape()) continue;
        const btTransform& old = compound_->getChildTransform(i);
        // Differences below 0.00001 m and about 0.16 degrees are taken as rounding, which spares
        // the compound a recalculation.
        if ((old.getOrigin() - pose.getOrigin()).length2() < 1e-10f &&
            old.getRotation().dot(pose.getRotation()) > 0.999999f)
            return;
        compound_->updateChildTransform(i, pose, true);
        if (inBullet_) world_->Dynamics().updateSingleAabb(body_.get());
        return;
    }
}

void Rigidbody::ApplyMass() {
    // Warns only when the value is new, not each time the mass is applied again.
    if (mass <= 0 && mass != appliedMass_)
        Log::Printf("rigid body on '%s' has mass %g; using %g", object().name().c_str(),
                    static_cast<double>(mass), static_cast<double>(kMinMass));
    if (appliedKinematic_) {
        // Zero mass makes the body immovable to the solver, as a kinematic one must be.
        body_->setMassProps(0, btVector3(0, 0, 0));
    } else {
        const float m = EffectiveMass();
        // For a ball, 0.4 * m * r * r with a radius of 0.5 gives 0.1 * m.
        btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);  // a 0.5 m ball when nothing solid gives a shape
        if (kind_ == ShapeKind::Solids) {
            if (shape_ == compound_.get())
                compound_->calculateLocalInertia(m, inertia);
            else
                inertia = BoxInertia(*shape_, m);
        }
        body_->setMassProps(m, inertia);
    }
    // setMassProps changes only the local inertia; the spin cap and Push read the world one.
    body_->updateInertiaTensor();
    // The value as written, not the floored one, so that ApplySettings compares like with like.
    appliedMass_ = mass;
}

void Rigidbody::ApplyKind() {
    // Set first, because ApplyMass below goes by it.
    appliedKinematic_ = isKinematic;
    if (isKinematic) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced, because setActivationState does not leave DISABLE_DEACTIVATION, the state a
        // kinematic body is held in.
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0);
        // A velocity set while the body was kinematic was only stored; it takes effect here.
        body_->setLinearVelocity(ToBt(velocity_));
        body_->setAngularVelocity(ToBt(angularVelocity_));
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
    }
    ApplyMass();
    RepairPairs();  // kinematic and dynamic bodies meet different solids
}

void Rigidbody::ApplySettings() {
    const Vec3 gravityNow = useGravity ? world_->gravity : Vec3(0);
    if (isKinematic == appliedKinematic_ && mass == appliedMass_ && drag == appliedDrag_ &&
        angularDrag == appliedAngularDrag_ && gravityNow == appliedGravity_)
        return;  // nothing changed since the last step
    // Comes first: ApplyKind applies the mass as well, so the mass test after it finds nothing
    // left to do.
    if (isKinematic != appliedKinematic_) ApplyKind();
    if (mass != appliedMass_) ApplyMass();
    if (drag != appliedDrag_ || angularDrag != appliedAngularDrag_) {
        const float step = world_->StepLength();
        // The damping is worked out for the world's current step length, so that each step slows
        // the body by the drag formula.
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

// Takes the changes in a fixed order: back into the world if settled, settings, moves by code,
// then the start of the sweeps and the spin cap. FixedStep calls it for bodies that are awake or
// have syncWanted_ set, so a push that wakes a settled body is enough to bring it back.
void Rigidbody::SyncBefore(float step) {
    syncWanted_ = false;
    transform().ClearPoseReport();
    if (settled_) {  // moved, pushed or woken: back into the world it left
        settled_ = false;
        SetInBullet(kind_ != ShapeKind::Empty && !outOfReach_);
    }
    ApplySettings();
    const Mat4& m = transform().LocalToWorld();
    // The quick check of the pose comes first; the matrices are compared only when it cannot rule
    // out a change.
    if (!syncedPose_.Unchanged(transform()) && m != syncedMatrix_) {
        if (outOfReach_) {  // placed by code: within reach again until the step says otherwise
            outOfReach_ = false;
            SetInBullet(kind_ != ShapeKind::Empty);
        }
        // Moved by code: kinematic bodies follow, dynamic ones are placed there (without a sweep).
        syncedMatrix_ = m;
        const btTransform pose = ToBt(transform().Position(), transform().Rotation());
        const btTransform& held = body_->getWorldTransform();
        // Only scaled (the body stands where it stood): its colliders are refitted on their own, and
        // a body that is not moved is not woken.
        const bool placed =
            !(pose.getOrigin() == held.getOrigin() && pose.getBasis()[0] == held.getBasis()[0] &&
              pose.getBasis()[1] == held.getBasis()[1] && pose.getBasis()[2] == held.getBasis()[2]);
        if (placed) {
            body_->setWorldTransform(pose);
            if (!appliedKinematic_) {
                body_->setInterpolationWorldTransform(pose);
                body_->activate(true);
            }
            if (inBullet_) world_->Dynamics().updateSingleAabb(body_.get());
        }
    }
    syncedPose_.Seen(transform());
    // What follows is for dynamic bodies only: a kinematic one is not swept and has no spin to
    // cap.
    if (appliedKinematic_) return;
    const bool sweeps =
        std::any_of(attached_.begin(), attached_.end(), [](const Collider* c) { return c->Touchable(); });
    if (sweeps) {  // where the step starts, for the sweeps of its colliders
        // Read after any placing by code above, so that a teleport does not count as travel to
        // sweep.
        const btTransform& start = body_->getWorldTransform();
        stepStartPosition_ = FromBt(start.getOrigin());
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) stepStartBasis_[r][c] = start.getBasis()[r][c];
    }
    if (pendingAngularAcceleration_ != Vec3(0)) {
        // An acceleration of 10 rad/s2 over a step of 0.02 s adds 0.2 rad/s, whatever the inertia.
        // It is used up once.
        body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(pendingAngularAcceleration_ * step));
        body_->activate(true);
        pendingAngularAcceleration_ = Vec3(0);
    }
    // A cap of zero or less means no cap.
    if (maxAngularVelocity <= 0) return;
    // The spin this step would end with, torques included, stays within the cap.
    const btVector3 torque = body_->getTotalTorque();
    btVector3 w = body_->getAngularVelocity();
    if (torque.isZero() && w.isZero()) return;  // no spin to cap
    if (!torque.fuzzyZero()) w += body_->getInvInertiaTensorWorld() * torque * step;
    if (w.length() <= maxAngularVelocity) return;
    // Bullet clears force and torque together, so the force is kept and given back. With a cap of
    // 7, a spin of 6 and a torque that would add 3 about the same axis, the 9 is over: the torque
    // goes and the spin is set to 7. Left in, the torque would push it past the cap in the step.
    if (!torque.fuzzyZero()) {
        const btVector3 force = body_->getTotalForce();
        body_->clearForces();
        body_->applyCentralForce(force);
    }
    body_->setAngularVelocity(w.normalized() * maxAngularVelocity);
}

// FixedStep calls this for awake dynamic bodies, with writingBack_ set so that the pose written
// here is not taken for a move by code.
void Rigidbody::AfterStep(float step) {
    if (appliedKinematic_) return;
    if (!inBullet_) Drift(step);
    if (!body_->isActive()) return;
    if (body_->getWorldTransform().getOrigin().y() < world_->fallLimit) {
        // Fallen out of the world: at rest where it is, asleep until moved or pushed (Bullet drops
        // a sleeping body's motion too).
        WriteBack();
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->clearForces();
        // No longer active, so FixedStep stops calling this for it, and CheckReach turns one that
        // was out of reach into a settled one.
        body_->forceActivationState(ISLAND_SLEEPING);
        if (inBullet_) world_->Dynamics().updateSingleAabb(body_.get());
        return;
    }
    WriteBack();
    if (inBullet_) world_->Dynamics().updateSingleAabb(body_.get());
    if (outOfReach_) {
        // Below everything else (PhysicsWorld::CheckReach): moving on its own, nothing to sweep.
        for (Collider* c : attached_)
            if (c->enabled()) c->syncedMatrix_ = c->transform().LocalToWorld();
        return;
    }
    const btTransform end = body_->getWorldTransform();
    // Straight-line distance covered in the step. At 60 m/s and 0.02 s it is 1.2 m, so a collider
    // with a smallest extent of 1 m is swept and one of 1.5 m is not.
    const float travel = glm::length(FromBt(end.getOrigin()) - stepStartPosition_);
    // From the end pose back to the start, worked out for the first collider that sweeps.
    btTransform toStart = btTransform::getIdentity();
    bool haveToStart = false;
    for (Collider* c : attached_) {
        if (!c->enabled()) continue;  // a switched-off collider catches up when switched on
        c->syncedMatrix_ = c->transform().LocalToWorld();
        if (!c->Touchable()) continue;
        if (c->presence_ == Collider::Presence::Own) c->FollowBody();
        // Motion by velocity is swept, so a fast body touches every volume on its way (a solid
        // nothing listens to, of layers no trigger takes, can report nothing).
        if (travel > c->SmallestExtent() &&
            (c->trigger_ || c->Listens() || world_->MayMeetTriggers(c->LayerBit(), c->LayerMask()))) {
            if (!haveToStart) {
                const float(&b)[3][3] = stepStartBasis_;
                btQuaternion rotation;
                btMatrix3x3(b[0][0], b[0][1], b[0][2], b[1][0], b[1][1], b[1][2], b[2][0], b[2][1], b[2][2])
                    .getRotation(rotation);
                // Start pose times inverse end pose: applied to a collider's pose now, it gives
                // the pose it had when the step began. If the body went from x = 0 to x = 4
                // without turning, a collider now at x = 5 is swept from x = 1.
                toStart = ToBt(stepStartPosition_, FromBt(rotation)) * end.inverse();
                haveToStart = true;
            }
            const btTransform to = c->ShapePose();
            world_->Contacts().Sweep(*c, toStart * to, to);
        }
    }
}

void Rigidbody::WriteBack() {
    const btTransform& pose = body_->getWorldTransform();
    transform().SetPosition(FromBt(pose.getOrigin()));
    if (turned_) transform().SetRotation(FromBt(pose.getRotation()));
    // Only Coast knows that the rotation stayed the same, and only for its own step; otherwise the
    // body is taken to have turned.
    turned_ = true;
    syncedMatrix_ = transform().LocalToWorld();
    syncedPose_.Seen(transform());  // the pose Bullet holds: the next step need not compare it
}

// Both flags are tested because they differ between SetKinematic and the next SyncBefore. In that
// time, and outside a world, the stored value is the answer.
Vec3 Rigidbody::Velocity() const {
    if (world_ && !isKinematic && !appliedKinematic_) return FromBt(body_->getLinearVelocity());
    return velocity_;
}

// The value is stored in any case, so that it is there for the next Join or the switch back to
// dynamic.
void Rigidbody::SetVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (world_ && !isKinematic && !appliedKinematic_) {
        body_->setLinearVelocity(ToBt(velocity));
        body_->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    if (world_ && !isKinematic && !appliedKinematic_) return FromBt(body_->getAngularVelocity());
    return angularVelocity_;
}

// Not capped here; the wake makes the next step call SyncBefore, which applies maxAngularVelocity.
void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    angularVelocity_ = velocity;
    if (world_ && !isKinematic && !appliedKinematic_) {
        body_->setAngularVelocity(ToBt(velocity));
        body_->activate(true);
    }
}

// In Bullet's world these are the bounds the broadphase already holds; outside it they are worked
// out from the shape and pose, padded so that both kinds can be compared with each other in
// CheckReach.
void Rigidbody::Bounds(btVector3& low, btVector3& high) const {
    if (const btBroadphaseProxy* proxy = inBullet_ ? body_->getBroadphaseHandle() : nullptr) {
        low = proxy->m_aabbMin;
        high = proxy->m_aabbMax;
        return;
    }
    shape_->getAabb(body_->getWorldTransform(), low, high);
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    low -= pad;  // as the world pads the bounds it keeps
    high += pad;
}

// Meant for a body at rest: an awake one would be put back into the world by SyncBefore in the
// next step.
void Rigidbody::Settle() {
    SetInBullet(false);
    settled_ = true;
}

// Forces and pushes given since the last step are dropped with the motion. The body sleeps until
// something wakes it.
void Rigidbody::Sleep() {
    if (isKinematic || appliedKinematic_) return;
    DropMotion();
    if (world_) body_->setActivationState(ISLAND_SLEEPING);
}

// Kinematic bodies and those outside a world never count as sleeping.
bool Rigidbody::IsSleeping() const {
    return world_ && !appliedKinematic_ && !body_->isActive();
}

// Clears the stored velocities as well as Bullet's, or ApplyKind and Join would bring the old
// motion back, and the waiting angular acceleration, or SyncBefore would still add it.
void Rigidbody::DropMotion() {
    velocity_ = Vec3(0);
    angularVelocity_ = Vec3(0);
    pendingAngularAcceleration_ = Vec3(0);
    if (world_ && !appliedKinematic_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->clearForces();
    }
}

// The motion is dropped so that a later switch back to dynamic starts from rest. Bullet learns of
// the change at the next SyncBefore; until then the velocity setters only store and pushes are
// ignored.
void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic && !isKinematic) DropMotion();
    isKinematic = kinematic;
    syncWanted_ = true;
}

// The mark makes the next step apply the value even to a sleeping body.
void Rigidbody::SetMass(float value) {
    mass = value;
    syncWanted_ = true;
}

void Rigidbody::SetDrag(float value) {
    drag = value;
    syncWanted_ = true;
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = value;
    syncWanted_ = true;
}

void Rigidbody::SetMaxAngularVelocity(float value) {
    maxAngularVelocity = value;
    syncWanted_ = true;
}

// Applied at once and the body woken, since a sleeping one would not start to fall by itself.
void Rigidbody::SetUseGravity(bool use) {
    useGravity = use;
    if (world_) {
        ApplySettings();
        if (!appliedKinematic_) body_->activate(true);
    }
}

// Force and Acceleration gather in Bullet's force total until the step uses and clears it; Impulse
// and VelocityChange alter the velocity at once. Ignored for a kinematic body or one outside a
// world.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!world_ || isKinematic || appliedKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Multiplied by the same floored mass Bullet divides by, so the mass cancels out.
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
    if (!world_ || isKinematic || appliedKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Kept aside rather than turned into a torque, which would need the inertia;
            // SyncBefore makes it a change of spin. Several calls before a step add up.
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

// Strength falls off in a straight line from the true centre, while the direction comes from the
// lowered one. A force of 100 with radius 10 acts with 60 at a distance of 4 and with 0 at the
// rim. A radius of zero or less means full strength at any distance.
void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!world_ || isKinematic || appliedKinematic_) return;
    const Vec3 position = transform().Position();
    const float distance = glm::length(position - centre);
    if (radius > 0 && distance > radius) return;
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vec3 from = centre;
    // For a body 3 m to the side at the same height, a modifier of 4 gives the direction (0.6,
    // 0.8) instead of straight sideways.
    from.y -= upwardsModifier;  // a lowered centre throws things upwards
    Vec3 direction = position - from;
    const float length = glm::length(direction);
    // A body right at the lowered centre has no direction of its own and is thrown straight up,
    // which also avoids a division by zero.
    direction = length > 1e-6f ? direction / length : Vec3(0, 1, 0);
    AddForce(direction * (force * falloff), mode);
}

}  // namespace rs
