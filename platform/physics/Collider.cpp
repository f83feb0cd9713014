/*
 * Keeps a collider's Bullet side in step with its object. Becoming active joins the physics world,
 * which fits the shape and binds it either to the nearest body in the world or, with none, to a
 * static collision object of its own. Setters mostly raise syncWanted_; SyncBefore then compares
 * the current transform and fields with the built and synced copies and does the work that covers
 * the difference: move, resize, rebind or change the trigger flag. Much of this needs world_, so
 * it is set first on joining and cleared late on leaving.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerContacts.h"

namespace rs {

namespace {
constexpr float kNothing = 1e-6f;
constexpr int kColliderTag = 1;  // user index of a collider's own collision object
}  // namespace

// Every kind of collider takes these.
RS_REGISTER_BASE(Collider) {
    type.Property("enabled", &Collider::enabled, &Collider::SetEnabled)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("layer", &Collider::layer, LayerNames())
        .Field("collidesWith", &Collider::collidesWith, LayerNames());
}

Collider::Collider() = default;

Collider::~Collider() {
    // Leaving takes own_ out of the dynamics world, which would otherwise keep a pointer to the
    // deleted object.
    if (world_) Leave();
    delete own_;
}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!world_) return;
    syncWanted_ = true;  // what changed while it was off (a new parent, a field) is looked at next
    if (enabled) {
        // A switched-off collider is not followed; it catches up now.
        if (isTrigger != trigger_) trigger_ = isTrigger;
        Fit();
        syncedMatrix_ = transform().LocalToWorld();
    }
    TouchChanged();
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    FieldsChanged();
}

void Collider::SetCenter(const Vec3& centre) {
    center = centre;
    FieldsChanged();
}

void Collider::SetLayer(std::string_view name) {
    layer.assign(name.data(), name.size());
    if (world_) ApplyLayers();
}

void Collider::SetCollidesWith(const RecycledVector<RecycledString>& names) {
    collidesWith = names;
    if (world_) ApplyLayers();
}

void Collider::ApplyLayers() {
    const std::uint32_t bit = CollisionLayers::Bit(std::string_view(layer));
    const std::uint32_t mask = CollisionLayers::Mask(collidesWith);
    if (bit == layerBit_ && mask == layerMask_) return;
    if (world_) world_->TriggersChanged();
    layerBit_ = bit;
    layerMask_ = mask;
    if (!world_) return;
    if (presence_ == Presence::Own) Repair();
    if (body_) body_->Reshape();  // the body touches as its first solid does
}

void Collider::TouchChanged() {
    world_->TriggersChanged();
    if (body_) body_->Reshape();
    if (presence_ == Presence::Own && ownInWorld_) {
        if (Touchable()) {
            // The pose comes first: Repair works out the new bounds from the object's world
            // transform, and a switched-off collider was not followed.
            MoveOwn();
            Repair();
        } else {
            Unpair(world_->Dynamics(), *own_);  // asleep in place
        }
    }
    if (Touchable())
        serial_ = world_->NextSerial();
    else
        world_->Contacts().Forget(*this);
}

void Collider::OnActiveChanged(bool activeInHierarchy) {
    active_ = activeInHierarchy;
    Refresh();
}

void Collider::OnTriggerListenersChanged() {
    if (!world_) return;
    RefreshListens();
    if (presence_ == Presence::Own) Repair();
    if (body_) {
        body_->RefreshListens();
        body_->RepairPairs();
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_) return body_;
    return object().GetComponentInParent<Rigidbody>();
}

bool Collider::Listens() const {
    if (world_) return listens_;
    return object().TakesTriggerCalls();
}

void Collider::RefreshListens() {
    listens_ = object().TakesTriggerCalls() ||
               (body_ && &body_->object() != &object() && body_->object().TakesTriggerCalls());
}

void Collider::Refresh() {
    // Nothing happens when the wanted state already holds, and no collider joins a world that is
    // being torn down.
    const bool want = active_ && !IsRemoved();
    if (want && !world_) {
        PhysicsWorld& w = scene().Module<PhysicsWorld>();
        if (!w.TearingDown()) Join(w);
    } else if (!want && world_) {
        Leave();
    }
}

void Collider::Join(PhysicsWorld& world) {
    world_ = &world;
    world.Register(*this);
    world.FollowPose(object());
    syncWanted_ = true;
    layersPending_ = true;  // fields set just after the collider was added are read at the first step
    layerBit_ = CollisionLayers::Bit(std::string_view(layer));
    layerMask_ = CollisionLayers::Mask(collidesWith);
    trigger_ = isTrigger;
    builtParent_ = transform().Parent();
    syncedMatrix_ = transform().LocalToWorld();
    // Sizing comes before Bind, which may put the shape into the world at once; trigger_ is set
    // above for the same reason, as SetPresence reads it for the flags.
    Fit();
    serial_ = world.NextSerial();
    Bind(FindBody());
}

void Collider::Leave() {
    world_->Contacts().Forget(*this);
    world_->TriggersChanged();
    Unbind();
    world_->Unregister(*this);
    // Kept in a local because world_ is cleared before the last call; Unbind and the calls above
    // still need it.
    PhysicsWorld* w = world_;
    world_ = nullptr;
    w->UnfollowPose(object());
}

void Collider::Unbind() {
    SetPresence(Presence::None);
    if (Rigidbody* old = body_) {
        body_ = nullptr;
        old->Detach(*this);
    }
}

void Collider::Bind(Rigidbody* body) {
    Unbind();
    body_ = body;
    world_->TriggersChanged();
    RefreshListens();
    if (body_)
        body_->Attach(*this);
    else
        SetPresence(Presence::Own);
}

// Like Leave, but the body is not told to detach and no contacts are forgotten, since the whole
// world is closing.
void Collider::SetWorldGone() {
    SetPresence(Presence::None);
    body_ = nullptr;
    world_->Unregister(*this);
    PhysicsWorld* w = world_;
    world_ = nullptr;
    w->UnfollowPose(object());
}

Rigidbody* Collider::FindBody() const {
    // Starts at the collider's own object, so a body there wins over one on a parent; a body that
    // is out of the world is passed over and the climb goes on.
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (Rigidbody* rb = t->object().GetComponent<Rigidbody>(); rb && rb->InWorld()) return rb;
    return nullptr;
}

std::array<Vec3, 8> Collider::WorldCorners() const {
    const Mat4& m = transform().LocalToWorld();
    const Vec3 half = LocalHalfSize();
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 gives +x, -y, +z.
        const Vec3 corner =
            center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        corners[static_cast<std::size_t>(i)] = Vec3(m * Vec4(corner, 1.0f));
    }
    return corners;
}

btTransform Collider::ShapePose() const {
    const Mat4& m = transform().LocalToWorld();
    // Scale moves the centre but is left out of the pose's rotation, since Fit has already put it
    // into the shape's size.
    return ToBt(Vec3(m * Vec4(center, 1.0f)), transform().Rotation());
}

btCollisionObject& Collider::Own() {
    if (!own_) {
        own_ = new btCollisionObject();
        own_->setCollisionShape(&Shape());
        own_->setUserPointer(this);
        own_->setUserIndex(kColliderTag);
        own_->setFriction(0.6f);
    }
    return *own_;
}

void Collider::Fit() {
    const Vec3 scale = transform().LossyScale();
    builtScale_ = scale;
    builtCenter_ = center;
    builtKey_ = ShapeKey();
    const Vec3 size = glm::abs(scale);
    // With an axis scaled to nothing FitShape is not called, so the shape and smallestExtent_ keep
    // their last values and only sized_ tells.
    sized_ = std::min(size.x, std::min(size.y, size.z)) > kNothing && FitShape(size, smallestExtent_);
}

void Collider::SetPresence(Presence p) {
    if (p == presence_) return;
    if (presence_ == Presence::Own && ownInWorld_) {
        world_->Dynamics().removeCollisionObject(own_);
        ownInWorld_ = false;
    }
    presence_ = p;
    if (p != Presence::Own) return;
    btCollisionObject& o = Own();
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setWorldTransform(ShapePose());
    world_->Dynamics().addCollisionObject(&o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    // Asleep, it is passed over when Bullet refreshes bounds, as DynamicsWorld turns off forced
    // updates; MoveOwn therefore updates its box by hand.
    o.setActivationState(ISLAND_SLEEPING);
    ownInWorld_ = true;
}

void Collider::ApplyTriggerFlag() {
    trigger_ = isTrigger;
    world_->TriggersChanged();
    if (own_) {
        // The old bit is cleared first so that the flag can go off as well as on, with the other
        // flags kept.
        int flags = own_->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        own_->setCollisionFlags(flags);
    }
    if (body_)
        body_->Reshape();
    else if (ownInWorld_)
        Repair();
}

void Collider::Repair() {
    if (ownInWorld_) rs::Repair(world_->Dynamics(), *own_);
}

void Collider::MoveOwn() {
    if (!ownInWorld_) return;
    own_->setWorldTransform(ShapePose());
    world_->Dynamics().updateSingleAabb(own_);
}

void Collider::FollowBody() {
    MoveOwn();
}

void Collider::SyncBefore() {
    syncWanted_ = false;
    transform().ClearPoseReport();
    if (layersPending_) {
        layersPending_ = false;
        ApplyLayers();
    }
    if (!enabled_) return;  // a switched-off collider catches up when it is switched on
    if (transform().Parent() != builtParent_) {
        builtParent_ = transform().Parent();
        if (Rigidbody* body = FindBody(); body != body_) Bind(body);
    }
    if (isTrigger != trigger_) ApplyTriggerFlag();
    if (syncedPose_.Unchanged(transform()) && center == builtCenter_ && ShapeKey() == builtKey_) return;
    const Mat4& m = transform().LocalToWorld();
    // A transform can be reported as changed and still give the same matrix, say after a move and
    // back; Seen records it, so the next step leaves at the test above.
    const bool unmoved = syncedPose_.Unchanged(transform()) || m == syncedMatrix_;
    syncedPose_.Seen(transform());
    if (unmoved && center == builtCenter_ && ShapeKey() == builtKey_) return;
    syncedMatrix_ = m;
    // Only the pose differs, so the shape stays. A collider on the body's own object needs nothing
    // here, as its place relative to the body is unchanged.
    if (transform().LossyScale() == builtScale_ && center == builtCenter_ && ShapeKey() == builtKey_) {
        // Moved by code: a teleport, no sweep.
        if (presence_ == Presence::Own)
            MoveOwn();
        else if (presence_ == Presence::Body && &body_->object() != &object())
            body_->UpdateChildPose(*this);
        return;
    }
    const bool wasSized = sized_;
    Fit();  // in place: the Bullet objects keep their shape object
    // Scaled from 1 to 0, sized_ turns false and TouchChanged ends the touching; from 1 to 2 it
    // stays true and only the new size has to be passed on.
    if (wasSized != sized_)
        TouchChanged();
    else if (presence_ == Presence::Body)
        body_->ChildResized(*this);
    else
        MoveOwn();
}

void Collider::LogNoSize(const char* what) const {
    Log::Printf("%s on '%s' has no size; it touches nothing", what, object().name().c_str());
}

}  // namespace rs
