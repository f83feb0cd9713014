#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ContactWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {
constexpr float kNothing = 1e-6f;
}

// Every kind of collider takes these.
RS_REGISTER_BASE(Collider) {
    type.Property("enabled", &Collider::enabled, &Collider::SetEnabled)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center);
}

Collider::Collider() = default;

Collider::~Collider() {
    if (!world_) return;
    Unbuild();
    world_->Unregister(*this);
    world_ = nullptr;
}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
}

void Collider::OnActiveChanged(bool activeInHierarchy) {
    active_ = activeInHierarchy;
    Refresh();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_) return body_;
    return object().GetComponentInParent<Rigidbody>();
}

void Collider::Refresh() {
    const bool want = enabled_ && active_ && !IsRemoved();
    if (want && !world_) {
        PhysicsWorld& w = scene().Module<PhysicsWorld>();
        if (w.TearingDown()) return;
        world_ = &w;
        w.Register(*this);
        body_ = FindBody();
        Build();
    } else if (!want && world_) {
        Unbuild();
        world_->Unregister(*this);
        world_ = nullptr;
        body_ = nullptr;
    }
}

void Collider::SetWorldGone() {
    Unbuild();
    body_ = nullptr;
    world_->Unregister(*this);
    world_ = nullptr;
}

Rigidbody* Collider::FindBody() const {
    for (const Transform* t = &transform(); t; t = t->Parent())
        for (const auto& c : t->object().Components()) {
            if (c->IsRemoved()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->InWorld()) return rb;
        }
    return nullptr;
}

void Collider::WorldPose(Vec3& position, Quat& rotation) const {
    const Mat4& m = transform().LocalToWorld();
    position = Vec3(m * Vec4(center, 1.0f));
    rotation = transform().Rotation();
}

void Collider::Build() {
    const Vec3 scale = transform().LossyScale();
    builtScale_ = scale;
    builtCenter_ = center;
    builtKey_ = ShapeKey();
    builtTrigger_ = isTrigger;
    builtParent_ = transform().Parent();
    const Vec3 size = glm::abs(scale);
    if (std::min(size.x, std::min(size.y, size.z)) <= kNothing) return;  // scaled to nothing
    shape_ = MakeShape(size, smallestExtent_);
    if (!shape_) return;

    Vec3 p;
    Quat q;
    WorldPose(p, q);
    const btTransform pose = ToBt(p, q);
    const Mat4& m = transform().LocalToWorld();

    query_ = std::make_unique<btCollisionObject>();
    query_->setCollisionShape(shape_.get());
    query_->setUserPointer(this);
    query_->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    query_->setWorldTransform(pose);
    queryMatrix_ = m;
    world_->Contacts().Add(*this);

    if (isTrigger) return;
    if (body_) {
        inCompound_ = true;
        body_->AddSolid(*this);
        return;
    }
    solid_ = std::make_unique<btCollisionObject>();
    solid_->setCollisionShape(shape_.get());
    solid_->setUserPointer(this);
    solid_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    solid_->setWorldTransform(pose);
    solid_->setFriction(0.6f);
    solidMatrix_ = m;
    world_->Dynamics().addCollisionObject(solid_.get(), btBroadphaseProxy::StaticFilter,
                                          btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    solid_->setActivationState(ISLAND_SLEEPING);
}

void Collider::Unbuild() {
    if (query_) {
        world_->Contacts().Remove(*this);
        query_.reset();
    }
    if (solid_) {
        world_->Dynamics().removeCollisionObject(solid_.get());
        solid_.reset();
    }
    if (inCompound_) {
        inCompound_ = false;
        if (body_) body_->RemoveSolid(*this);
    }
    shape_.reset();
}

void Collider::Rebuild() {
    Unbuild();
    Build();
}

void Collider::Rebind(Rigidbody* body) {
    Unbuild();
    body_ = body;
    Build();
}

void Collider::SyncBefore() {
    const Vec3 scale = transform().LossyScale();
    if (transform().Parent() != builtParent_) {
        Rebind(FindBody());
        return;
    }
    if (isTrigger != builtTrigger_ || scale != builtScale_ || center != builtCenter_ ||
        ShapeKey() != builtKey_) {
        Rebuild();
        return;
    }
    if (solid_) {
        const Mat4& m = transform().LocalToWorld();
        if (m != solidMatrix_) {
            solidMatrix_ = m;
            Vec3 p;
            Quat q;
            WorldPose(p, q);
            solid_->setWorldTransform(ToBt(p, q));
            world_->Dynamics().updateSingleAabb(solid_.get());
        }
    } else if (inCompound_ && &body_->object() != &object()) {
        body_->UpdateChildPose(*this);
    }
}

void Collider::SyncAfter() {
    if (!query_) return;
    const Mat4& m = transform().LocalToWorld();
    if (m == queryMatrix_) return;
    queryMatrix_ = m;
    const btTransform previous = query_->getWorldTransform();
    Vec3 p;
    Quat q;
    WorldPose(p, q);
    query_->setWorldTransform(ToBt(p, q));
    world_->Contacts().Moved(*this, previous);
}

void Collider::LogNoSize(const char* what) const {
    Log::Printf("%s on '%s' has no size; it touches nothing", what, object().name().c_str());
}

}  // namespace rs
