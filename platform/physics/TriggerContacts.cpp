/*
 * Filters which collision objects may pair, and turns overlaps with triggers into OnTriggerEnter
 * calls for the pairs that have just begun. Sweeps are queued first; Detect then collects touches
 * from the overlapping pairs and from those sweeps, and compares their keys with the previous
 * step's. Dispatch must follow Detect, as it consumes the list of begins made there. Pairs are
 * judged twice, roughly by collision object and then exactly by the colliders hit. Serials are
 * kept beside the pointers because a callback can change a collider before its turn comes.
 */
#include "platform/physics/TriggerContacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {
// Puts the smaller serial in the high half, so the order of the arguments does not matter: serials
// 7 and 3 give (3 << 32) | 7 either way. Serials must fit in 32 bits, or the halves would run into
// each other.
std::uint64_t PairKey(const Collider& a, const Collider& b) {
    const std::uint64_t x = a.Serial(), y = b.Serial();
    return x < y ? (x << 32) | y : (y << 32) | x;
}

// What the broadphase knows of one side of a pair.
struct Side {
    bool touchable = false;
    bool trigger = false;
    bool listens = false;
    const Rigidbody* body = nullptr;
    std::uint32_t layer = 1;
    std::uint32_t touches = CollisionLayers::kEvery;
};

Side SideOf(const Collider& c) {
    return Side{c.Touchable(), c.IsTriggerInWorld(), c.Listens(), c.Body(), c.LayerBit(), c.LayerMask()};
}

// The user index tells what the user pointer holds: a Rigidbody when it is kBulletTag, otherwise a
// Collider. Any other kind of object in this world would be cast wrongly here.
Side SideOf(const btCollisionObject& o) {
    if (o.getUserIndex() == Rigidbody::kBulletTag) {
        const auto& rb = *static_cast<const Rigidbody*>(o.getUserPointer());
        switch (rb.ShapeInWorld()) {
            case Rigidbody::ShapeKind::Solids:
                return Side{true, false, rb.SolidsListen(), &rb, rb.LayerBit(), rb.LayerMask()};
            case Rigidbody::ShapeKind::Trigger:
                // One collider speaks for the whole body at this stage. Narrow and SweepHits ask
                // again with the child that was really hit.
                return SideOf(*rb.Representative());
            case Rigidbody::ShapeKind::Empty:
                // The default side is not touchable, so MayQualify turns down every pair with an
                // empty body.
                return Side{};
        }
    }
    return SideOf(*static_cast<const Collider*>(o.getUserPointer()));
}

// Two colliders of one body never qualify, and neither do two without a body, since both then hold
// null. The tests are symmetric, so callers may pass the sides in either order.
bool MayQualify(const Side& a, const Side& b) {
    return a.touchable && b.touchable && (a.trigger || b.trigger) && (a.body || b.body) && a.body != b.body &&
           (a.listens || b.listens) && CollisionLayers::Meet(a.layer, a.touches, b.layer, b.touches);
}

bool IsDynamicBody(const btCollisionObject& o) {
    return o.getInternalType() == btCollisionObject::CO_RIGID_BODY && !o.isStaticOrKinematicObject();
}
}  // namespace

// Every volume that a swept collider passes, not only the first.
class TriggerContacts::SweepHits : public btCollisionWorld::ConvexResultCallback {
  public:
    SweepHits(TriggerContacts& owner, Collider& self) : owner_(owner), self_(self), side_(SideOf(self)) {}
    // A cheap test by object that spares the exact cast. It can let through a compound whose hit
    // child does not qualify, which is why addSingleResult tests the colliders themselves.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayQualify(side_, SideOf(*ObjectOf(proxy)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool /*normalInWorldSpace*/) override {
        // Without shape info no child is known, and -1 is passed on to ColliderOf.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* other = ColliderOf(*result.m_hitCollisionObject, child);
        if (other && Qualifies(self_, *other)) owner_.AddTouch(&self_, other);
        return m_closestHitFraction;  // stays 1: later volumes on the path are reported too
    }

  private:
    TriggerContacts& owner_;
    Collider& self_;
    Side side_;
};

// Reserves room up front so that ordinary steps need not allocate; a list that outgrows its
// reserve still grows.
TriggerContacts::TriggerContacts(btDiscreteDynamicsWorld& world) : world_(world) {
    manifolds_.reserve(16);
    sweeps_.reserve(256);
    sweepStack_.reserve(256);
    touches_.reserve(1024);
    previous_.reserve(1024);
    current_.reserve(1024);
    begins_.reserve(256);
    dispatching_.reserve(256);
}

bool TriggerContacts::Qualifies(const Collider& a, const Collider& b) {
    return MayQualify(SideOf(a), SideOf(b));
}

namespace {
// What a solid pair needs of a side: whether it can be touched, and its layers (who listens does
// not matter to solids).
struct SolidSide {
    bool touchable;
    std::uint32_t layer, touches;
};
// Looks at solids only: a body whose shape in the world is Trigger or Empty counts as not
// touchable.
SolidSide SolidSideOf(const btCollisionObject& o) {
    if (o.getUserIndex() == Rigidbody::kBulletTag) {
        const auto& rb = *static_cast<const Rigidbody*>(o.getUserPointer());
        return {rb.ShapeInWorld() == Rigidbody::ShapeKind::Solids, rb.LayerBit(), rb.LayerMask()};
    }
    const auto& c = *static_cast<const Collider*>(o.getUserPointer());
    return {c.Touchable(), c.LayerBit(), c.LayerMask()};
}
}  // namespace

bool TriggerContacts::MayPair(const btCollisionObject& a, const btCollisionObject& b) {
    if (a.hasContactResponse() && b.hasContactResponse()) {
        // Two solids that are both static or kinematic would not push each other, so the pair is
        // dropped before any narrow phase work.
        if (!IsDynamicBody(a) && !IsDynamicBody(b)) return false;
        const SolidSide sa = SolidSideOf(a), sb = SolidSideOf(b);
        return sa.touchable && sb.touchable &&
               CollisionLayers::Meet(sa.layer, sa.touches, sb.layer, sb.touches);
    }
    return MayQualify(SideOf(a), SideOf(b));
}

Collider* TriggerContacts::ColliderOf(const btCollisionObject& o, int child) {
    if (o.getUserIndex() == Rigidbody::kBulletTag)
        return static_cast<const Rigidbody*>(o.getUserPointer())->ColliderAt(child);
    return static_cast<Collider*>(o.getUserPointer());
}

void TriggerContacts::Sweep(Collider& c, const btTransform& from, const btTransform& to) {
    sweeps_.push_back(Swept{&c, from, to});
}

// The queue holds bare pointers until RunSweeps reads them, so a collider that goes away before
// then has to be taken out. All its entries go, however many moves were queued.
void TriggerContacts::Forget(const Collider& c) {
    sweeps_.erase(std::remove_if(sweeps_.begin(), sweeps_.end(), [&](const Swept& s) { return s.c == &c; }),
                  sweeps_.end());
}

void TriggerContacts::AddTouch(Collider* a, Collider* b) {
    touches_.push_back(Touch{PairKey(*a, *b), a, b});
}

// The narrow phase of one pair with a trigger, on fresh contact points only (a manifold keeps old
// points between steps).
void TriggerContacts::Narrow(btBroadphasePair& pair) {
    btCollisionObject* o0 = ObjectOf(pair.m_pProxy0);
    btCollisionObject* o1 = ObjectOf(pair.m_pProxy1);
    const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    btDispatcher& dispatcher = *world_.getDispatcher();
    // The algorithm is stored in the pair, so it is looked up once and reused for as long as the
    // pair lasts. Bullet's pair cache frees it with the pair.
    if (!pair.m_algorithm)
        pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    // Emptied before the collision runs, so that a point left from an earlier step cannot count as
    // a touch now.
    for (int i = 0; i < manifolds_.size(); ++i) manifolds_[i]->clearManifold();
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, world_.getDispatchInfo(), &result);
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    const bool compound = o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound();
    for (int i = 0; i < manifolds_.size(); ++i) {
        const btPersistentManifold& m = *manifolds_[i];
        // An algorithm may hold the two bodies in the opposite order to the pair. The child
        // indices are stored in the manifold's order, so they are crossed over when it is
        // reversed.
        const bool straight = m.getBody0() == o0;
        for (int k = 0; k < m.getNumContacts(); ++k) {
            const btManifoldPoint& p = m.getContactPoint(k);
            // A positive distance is a gap: Bullet also reports points that are near but not yet
            // touching. Exactly zero counts as a touch.
            if (p.getDistance() > 0) continue;
            Collider* a = ColliderOf(*o0, straight ? p.m_index0 : p.m_index1);
            Collider* b = ColliderOf(*o1, straight ? p.m_index1 : p.m_index0);
            if (a && b && Qualifies(*a, *b)) AddTouch(a, b);
            // With a compound each point may belong to another child, so all of them are read. The
            // repeats this yields are dropped in FindBegins.
            if (!compound) break;  // one point says the pair touches
        }
    }
}

namespace {
// Each volume whose bounds meet the sweep's box gets the exact cast. Bullet's own sweep casts those
// its ray finds, a subset of them: the cast decides, so the hits are the same, and a box query
// costs less than the ray's walk.
struct SweepCandidates : btDbvt::ICollide {
    SweepCandidates(btConvexShape& castShape, const btTransform& castFrom, const btTransform& castTo,
                    btCollisionWorld::ConvexResultCallback& results)
        : shape(castShape), from(castFrom), to(castTo), hits(results) {}
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        if (!hits.needsCollision(proxy)) return;
        btCollisionObject* o = ObjectOf(proxy);
        btCollisionWorld::objectQuerySingle(&shape, from, to, o, o->getCollisionShape(),
                                            o->getWorldTransform(), hits, 0.0f);
    }
    btConvexShape& shape;
    const btTransform& from;
    const btTransform& to;
    btCollisionWorld::ConvexResultCallback& hits;
};
}  // namespace

void TriggerContacts::RunSweeps() {
    // The cast needs the world to have been built with a btDbvtBroadphase, whose trees are read
    // directly below.
    auto& broadphase = static_cast<btDbvtBroadphase&>(*world_.getBroadphase());
    for (const Swept& s : sweeps_) {
        SweepHits hits(*this, *s.c);
        btConvexShape& shape = s.c->Shape();
        // The shape's bounds over its turn, as Bullet's own sweep takes them, moved along the way.
        btVector3 linear, angular;
        // With a time step of 1 the velocities are the whole move and the whole turn.
        btTransformUtil::calculateVelocity(s.from, s.to, 1.0f, linear, angular);
        btTransform turn;
        turn.setIdentity();
        // Only the rotation is set, so low and high are bounds about the origin. Added to the box
        // around both end points they cover the path: a sphere of radius 0.5 going from x = 0 to x
        // = 10 without turning gets -0.5 to 10.5.
        turn.setRotation(s.from.getRotation());
        btVector3 low, high;
        shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, low, high);
        const btVector3& a = s.from.getOrigin();
        const btVector3& b = s.to.getOrigin();
        btVector3 boxLow = a, boxHigh = a;
        boxLow.setMin(b);
        boxHigh.setMax(b);
        const btDbvtVolume box = btDbvtVolume::FromMM(boxLow + low, boxHigh + high);
        SweepCandidates candidates(shape, s.from, s.to, hits);
        // The broadphase keeps recently moved and settled objects in separate trees, so both are
        // searched.
        for (btDbvt& tree : broadphase.m_sets)
            tree.collideTVNoStackAlloc(tree.m_root, box, sweepStack_, candidates);
    }
    sweeps_.clear();
}

void TriggerContacts::Detect() {
    touches_.clear();
    btBroadphasePairArray& pairs = world_.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        const btCollisionObject& a = *ObjectOf(pair.m_pProxy0);
        const btCollisionObject& b = *ObjectOf(pair.m_pProxy1);
        if (a.hasContactResponse() && b.hasContactResponse()) continue;  // a solid pair: Bullet's own
        // Asked again although the pair was let in earlier: a pair stays in the cache over many
        // steps, while listeners, layers and trigger state can change.
        if (MayQualify(SideOf(a), SideOf(b))) Narrow(pair);
    }
    RunSweeps();
    FindBegins();
}

// Sorting puts repeats of a key side by side and makes current_ come out sorted, which the binary
// search needs once it has become previous_. With previous {5, 9} and touches 9, 7, 9, current is
// {7, 9} and only 7 begins. Key 5 is dropped, so that pair would begin again at its next touch.
void TriggerContacts::FindBegins() {
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    current_.clear();
    begins_.clear();
    for (const Touch& t : touches_) {
        if (!current_.empty() && current_.back() == t.key) continue;
        current_.push_back(t.key);
        if (std::binary_search(previous_.begin(), previous_.end(), t.key)) continue;
        Collider* a = t.a;
        Collider* b = t.b;
        // Fixes which side is told first: the lower object id, or the lower serial when both
        // colliders sit on one object.
        if (b->object().id() < a->object().id() ||
            (b->object().id() == a->object().id() && b->Serial() < a->Serial()))
            std::swap(a, b);
        begins_.push_back(Begin{a, b, a->Serial(), b->Serial(), a->object().id(), b->object().id()});
    }
    // The swap also hands the old storage to current_ for reuse in the next step.
    previous_.swap(current_);
    // Orders by ids and serials down to the last tie, so the callbacks do not follow the order in
    // which the pairs were found.
    std::sort(begins_.begin(), begins_.end(), [](const Begin& x, const Begin& y) {
        if (x.idA != y.idA) return x.idA < y.idA;
        if (x.idB != y.idB) return x.idB < y.idB;
        if (x.serialA != y.serialA) return x.serialA < y.serialA;
        return x.serialB < y.serialB;
    });
}

// A changed serial means the pointer no longer stands for the collider that touched. Both pointers
// are read here, so their memory must last until the dispatch is over.
bool TriggerContacts::StillValid(const Begin& e) {
    return e.a->Touchable() && e.a->Serial() == e.serialA && e.b->Touchable() && e.b->Serial() == e.serialB;
}

void TriggerContacts::NotifyObject(Object& o, Collider& other, const Begin& e) {
    // By index: a callback may add components to this object.
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
        // Tested before each component, since the callback just run may have switched off a
        // collider or this object.
        if (!StillValid(e) || !o.ActiveInHierarchy()) return;
        Component* c = o.Components()[i].get();
        if (!c->IsBehaviour() || c->IsRemoved()) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->enabled() || !(b->IsAwake() || b->HasStarted())) continue;
        b->OnTriggerEnter(other);
    }
}

// Tells the collider's own object first, then its body's object if that is another one, so a
// collider beside its body is not reported twice. The body is looked up only after the first
// round, when callbacks may have changed it.
void TriggerContacts::NotifySide(Collider& self, Collider& other, const Begin& e) {
    NotifyObject(self.object(), other, e);
    if (!StillValid(e)) return;
    Rigidbody* rb = self.Body();
    if (rb && &rb->object() != &self.object()) NotifyObject(rb->object(), other, e);
}

void TriggerContacts::Dispatch() {
    // Callbacks may change the world; work on a copy of this step's list.
    dispatching_.assign(begins_.begin(), begins_.end());
    begins_.clear();
    for (const Begin& e : dispatching_) {
        if (!StillValid(e)) continue;
        NotifySide(*e.a, *e.b, e);
        // The second side hears of the contact only if the first side's callbacks left both
        // colliders valid.
        if (StillValid(e)) NotifySide(*e.b, *e.a, e);
    }
    dispatching_.clear();
}

}  // namespace rs
