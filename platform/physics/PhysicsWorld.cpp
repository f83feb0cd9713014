#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <limits>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerContacts.h"

namespace rs {

namespace {
// A dynamic body that has stayed slow this long (Bullet's thresholds: 0.8 m/s, 1 rad/s) goes to
// sleep until something touches or moves it. Bullet's own default is 2 s; things thrown onto the
// track have come to rest by then for well over a second, each costing the solver a step.
constexpr float kSleepDelay = 0.4f;
// Resting debris settles this far behind the viewpoint: past the plane through the camera across
// its view, with room for a view that draws back (the finish view stands 3 m further behind the
// runner than the run view) and for the debris' own size.
constexpr float kUnseenBehind = 6.0f;

class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return TriggerContacts::MayPair(*ObjectOf(p0), *ObjectOf(p1));
    }
};
}  // namespace

// Dynamic and awake: the steps move it.
inline bool PhysicsWorld::Moving(const Rigidbody& rb) {
    return !rb.appliedKinematic_ && rb.body_->isActive();
}

struct PhysicsWorld::Parts {
    btCollisionDispatcher dispatcher{&SharedCollisionConfiguration()};
    Broadphase broadphase;
    DynamicsWorld world{&dispatcher, &broadphase, &SharedSolver(), &SharedCollisionConfiguration()};
    PairFilter filter;
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      parts_(std::make_unique<Parts>()),
      contacts_(std::make_unique<TriggerContacts>(parts_->world)) {
    gDeactivationTime = kSleepDelay;
    parts_->world.setGravity(ToBt(gravity));
    parts_->world.getPairCache()->setOverlapFilterCallback(&parts_->filter);
    colliders_.reserve(1024);
    bodies_.reserve(512);
    resting_.reserve(512);
    unreached_.reserve(512);
    below_.reserve(256);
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

std::uint32_t PhysicsWorld::NextSerial() {
    const std::uint32_t s = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    return s;
}

void PhysicsWorld::OnSceneTeardown() {
    // Everything leaves at once; the components' own teardown then finds nothing to undo.
    tearingDown_ = true;
    while (!colliders_.empty()) colliders_.back()->SetWorldGone();
    while (!bodies_.empty()) bodies_.back()->Leave();
}

void PhysicsWorld::SettleUnseen() {
    const Scene::Viewpoint& view = scene_.GetViewpoint();
    std::size_t keep = 0;
    for (Rigidbody* rb : resting_) {
        if (Moving(*rb) || !rb->inBullet_) continue;  // woken again, or out of the world already
        if (view.Behind(rb->transform().Position(), kUnseenBehind)) {
            rb->Settle();
            continue;
        }
        resting_[keep++] = rb;
    }
    resting_.resize(keep);
}

bool PhysicsWorld::NothingBelow(const btCollisionObject* self, float top) {
    const Broadphase& broadphase = parts_->broadphase;
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root || tree.m_root->volume.Mins().y() >= top) continue;  // all of it is higher
        below_.clear();
        below_.push_back(tree.m_root);
        while (!below_.empty()) {
            const btDbvtNode* n = below_.back();
            below_.pop_back();
            if (n->volume.Mins().y() >= top) continue;
            if (n->isinternal()) {
                below_.push_back(n->childs[0]);
                below_.push_back(n->childs[1]);
            } else if (ObjectOf(static_cast<const btBroadphaseProxy*>(n->data)) != self) {
                return false;
            }
        }
    }
    return true;
}

namespace {
bool Apart(const btVector3& lowA, const btVector3& highA, const btVector3& lowB, const btVector3& highB) {
    return highA.x() < lowB.x() || highB.x() < lowA.x() || highA.y() < lowB.y() || highB.y() < lowA.y() ||
           highA.z() < lowB.z() || highB.z() < lowA.z();
}
}  // namespace

void PhysicsWorld::CheckReach() {
    // Those down there already: back into the world when anything could reach them.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < unreached_.size(); ++i) {
        Rigidbody& rb = *unreached_[i];
        if (!rb.outOfReach_) continue;  // back already (moved by code, reshaped)
        if (!Moving(rb)) {
            // Come to rest down there (at the fall limit): it stays out of the world, as a body
            // that has settled, until code moves, pushes or wakes it.
            rb.outOfReach_ = false;
            rb.settled_ = true;
            continue;
        }
        btVector3 low, high;
        rb.Bounds(low, high);
        bool reached = !NothingBelow(nullptr, high.y());
        for (std::size_t k = 0; k < unreached_.size() && !reached; ++k) {
            if (k == i || !unreached_[k]->outOfReach_) continue;
            btVector3 otherLow, otherHigh;
            unreached_[k]->Bounds(otherLow, otherHigh);
            reached = !Apart(low, high, otherLow, otherHigh);
        }
        if (reached) {
            rb.outOfReach_ = false;
            rb.SetInBullet(true);
            continue;
        }
        unreached_[keep++] = &rb;
    }
    unreached_.resize(keep);
    // Those that fell below all the rest this step (below the resting tree, at least, first).
    const btDbvt& resting = parts_->broadphase.m_sets[1];
    const float lowestResting =
        resting.m_root ? resting.m_root->volume.Mins().y() : std::numeric_limits<float>::infinity();
    for (Rigidbody* rb : bodies_) {
        if (!rb->inBullet_ || rb->kind_ != Rigidbody::ShapeKind::Solids || !Moving(*rb)) continue;
        const btBroadphaseProxy* proxy = rb->body_->getBroadphaseHandle();
        if (!proxy || proxy->m_aabbMax.y() >= lowestResting) continue;
        if (!NothingBelow(rb->body_.get(), proxy->m_aabbMax.y())) continue;
        bool alone = true;
        for (const Rigidbody* other : unreached_) {
            btVector3 otherLow, otherHigh;
            other->Bounds(otherLow, otherHigh);
            if (!Apart(proxy->m_aabbMin, proxy->m_aabbMax, otherLow, otherHigh)) alone = false;
        }
        if (!alone) continue;
        rb->SetInBullet(false);
        rb->outOfReach_ = true;
        unreached_.push_back(rb);
    }
}

bool PhysicsWorld::MayMeetTriggers(std::uint32_t layer, std::uint32_t touches) {
    if (triggerLayersDirty_) {
        triggerLayers_ = triggerTouches_ = 0;
        for (const Collider* c : colliders_) {
            if (!c->IsTriggerInWorld() || !c->Touchable()) continue;
            triggerLayers_ |= c->layerBit_;
            triggerTouches_ |= c->layerMask_;
        }
        triggerLayersDirty_ = false;
    }
    return (touches & triggerLayers_) != 0 && (layer & triggerTouches_) != 0;
}

void PhysicsWorld::MakeRoomForPlay() {
    colliders_.reserve(colliders_.size() + colliders_.size() / 2 + 64);
    bodies_.reserve(bodies_.size() + bodies_.size() / 2 + 64);
    resting_.reserve(bodies_.capacity());
    unreached_.reserve(bodies_.capacity());
}

void PhysicsWorld::PoseMarked(Transform& t) {
    // A body writing back the pose the step gave it moves its own colliders itself (AfterStep):
    // they, and the body, have nothing to look at again for it.
    bool uncovered = false;
    for (const auto& comp : t.object().Components()) {
        Component& c = *comp;
        if (ComponentTypes::Is<Collider>(c)) {
            auto& collider = static_cast<Collider&>(c);
            if (writingBack_ && collider.body_ == writingBack_) continue;
            collider.syncWanted_ = true;
            uncovered = true;
        } else if (ComponentTypes::Is<Rigidbody>(c)) {
            if (&c == writingBack_) continue;
            static_cast<Rigidbody&>(c).syncWanted_ = true;
            uncovered = true;
        }
    }
    if (!uncovered) t.ClearPoseReport();  // told again at its next mark
}

void PhysicsWorld::FollowPose(Object& o) {
    o.transform().SetPoseListener(this);
}

void PhysicsWorld::UnfollowPose(Object& o) {
    for (const auto& comp : o.Components()) {
        const Component& c = *comp;
        if (ComponentTypes::Is<Collider>(c) && static_cast<const Collider&>(c).world_ == this) return;
        if (ComponentTypes::Is<Rigidbody>(c) && static_cast<const Rigidbody&>(c).world_ == this) return;
    }
    if (o.transform().GetPoseListener() == this) o.transform().SetPoseListener(nullptr);
}

void PhysicsWorld::Register(Collider& c) {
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
    resting_.erase(std::remove(resting_.begin(), resting_.end(), &rb), resting_.end());
    unreached_.erase(std::remove(unreached_.begin(), unreached_.end(), &rb), unreached_.end());
    rb.outOfReach_ = false;
    rb.wasMoving_ = false;
    // The colliders move to another body above them, or become static.
    if (tearingDown_) return;
    const RecycledVector<Collider*> attached = rb.attached_;
    for (Collider* c : attached) c->Bind(c->FindBody());
}

void PhysicsWorld::ResolveBodiesBelow(Object& root) {
    for (const auto& comp : root.Components()) {
        if (comp->IsRemoved() || !ComponentTypes::Is<Collider>(*comp)) continue;
        auto* c = static_cast<Collider*>(comp.get());
        if (!c->world_) continue;
        if (Rigidbody* body = c->FindBody(); body != c->body_) c->Bind(body);
    }
    for (Transform* child : root.transform().Children()) ResolveBodiesBelow(child->object());
}

void PhysicsWorld::FixedStep(float step) {
    stepLength_ = step;
    Broadphase& broadphase = parts_->broadphase;
    // Code moves and changes made since the last step; then the pairs of what was made, moved by
    // code or changed since the last step (and is still there), so that the step has their contacts.
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->syncWanted_) colliders_[i]->SyncBefore();
    for (Rigidbody* rb : bodies_)
        if (rb->syncWanted_ || Moving(*rb)) rb->SyncBefore(step);
    broadphase.FindPendingPairs();

    parts_->world.stepSimulation(step, 0, step);

    // What the step moved gets its new bounds first; then the broadphase looks for the pairs of
    // what left its bounds in the tree and of the triggers that moved, each once, and drops stale
    // pairs. The step itself looks for none.
    broadphase.noting = false;
    for (Rigidbody* rb : bodies_) {
        if (Moving(*rb)) {
            writingBack_ = rb;
            rb->AfterStep(step);
            writingBack_ = nullptr;
            rb->wasMoving_ = true;
        } else if (rb->wasMoving_) {  // came to rest in this step
            rb->wasMoving_ = false;
            if (rb->settles && rb->inBullet_) resting_.push_back(rb);
        }
    }
    if (!resting_.empty()) SettleUnseen();
    CheckReach();
    broadphase.FindLaterPairs(&parts_->dispatcher);
    broadphase.noting = true;
    contacts_->Detect();
    contacts_->Dispatch();
}

}  // namespace rs
