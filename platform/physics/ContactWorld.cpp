/*
 * Finds which trigger pairs started touching in a step and tells the behaviours on both sides.
 * Add, Remove and Moved keep the volumes current; Detect then collects touches from the narrow
 * phase and from sweeps of fast movers, and compares their sorted keys with those of the step
 * before. Pairs that were not there before wait in begins_ until Dispatch. Detect must run before
 * Dispatch in each step, since it empties that list before filling it again.
 */
#include "platform/physics/ContactWorld.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {
Collider* ColliderOf(const btCollisionObject* o) {
    return static_cast<Collider*>(o->getUserPointer());
}
Collider* ColliderOf(const btBroadphaseProxy* p) {
    return ColliderOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}
std::uint64_t PairKey(const Collider& a, const Collider& b) {
    const std::uint64_t x = a.Serial(), y = b.Serial();
    // The lower serial goes in the high half, so serials 3 and 7 give (3 << 32) | 7 whichever
    // collider comes first.
    return x < y ? (x << 32) | y : (y << 32) | x;
}
}  // namespace

// Only pairs that can report reach the narrow phase.
class ContactWorld::PairFilter : public btOverlapFilterCallback {
  public:
    // With this callback set, Bullet's pair cache no longer looks at the filter groups and masks
    // given in Add.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return Qualifies(*ColliderOf(p0), *ColliderOf(p1));
    }
};

// Every volume that a swept collider passes, not only the first.
class ContactWorld::SweepHits : public btCollisionWorld::ConvexResultCallback {
  public:
    SweepHits(ContactWorld& owner, Collider& self) : owner_(owner), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* other = ColliderOf(proxy);
        // The swept collider's own volume is in the world too and would otherwise be hit by its
        // own sweep.
        return other != &self_ && Qualifies(self_, *other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool /*normalInWorldSpace*/) override {
        owner_.AddTouch(&self_, ColliderOf(result.m_hitCollisionObject));
        return m_closestHitFraction;  // stays 1: later volumes on the path are reported too
    }

  private:
    ContactWorld& owner_;
    Collider& self_;
};

// The world keeps plain pointers to the configuration, dispatcher and broadphase. They are
// declared before it, so they are built first and destroyed after it.
ContactWorld::ContactWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get())),
      filter_(std::make_unique<PairFilter>()) {
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setForceUpdateAllAabbs(false);
    sweeps_.reserve(256);
    touches_.reserve(1024);
    previous_.reserve(1024);
    current_.reserve(1024);
    begins_.reserve(256);
    dispatching_.reserve(256);
}

ContactWorld::~ContactWorld() = default;

bool ContactWorld::Qualifies(const Collider& a, const Collider& b) {
    if (!a.QueryObject() || !b.QueryObject()) return false;
    if (!a.isTrigger && !b.isTrigger) return false;
    if (!a.Body() && !b.Body()) return false;
    // Two colliders of one body never pair; a collider without a body can pair with one that has
    // one.
    return a.Body() != b.Body();
}

void ContactWorld::Add(Collider& c) {
    world_->addCollisionObject(c.QueryObject(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
}

void ContactWorld::Remove(Collider& c) {
    world_->removeCollisionObject(c.QueryObject());
    // A waiting sweep holds a plain pointer to the collider and must not outlive its removal.
    sweeps_.erase(std::remove_if(sweeps_.begin(), sweeps_.end(), [&](const Sweep& s) { return s.c == &c; }),
                  sweeps_.end());
}

void ContactWorld::Moved(Collider& c, const btTransform& previous) {
    btCollisionObject* o = c.QueryObject();
    // Detect does not refresh bounds, so a moved volume that is not reported here would be paired
    // at its old place.
    world_->updateSingleAabb(o);
    if (!c.Body()) return;
    const btScalar travel = (o->getWorldTransform().getOrigin() - previous.getOrigin()).length();
    // With a thinnest half size of 0.1, a move of 0.5 is swept and one of 0.05 is not, as a step
    // that short cannot jump clear over a volume.
    if (travel > c.SmallestExtent()) sweeps_.push_back(Sweep{&c, previous, o->getWorldTransform()});
}

void ContactWorld::AddTouch(Collider* a, Collider* b) {
    touches_.push_back(Touch{PairKey(*a, *b), a, b});
}

void ContactWorld::RunSweeps() {
    for (const Sweep& s : sweeps_) {
        SweepHits hits(*this, *s.c);
        world_->convexSweepTest(s.c->Shape(), s.from, s.to, hits);
    }
    sweeps_.clear();
}

void ContactWorld::Detect() {
    touches_.clear();
    world_->computeOverlappingPairs();
    // Fresh contact points only: a manifold keeps old points between steps.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i)
        dispatcher_->getManifoldByIndexInternal(i)->clearManifold();
    dispatcher_->dispatchAllCollisionPairs(world_->getPairCache(), world_->getDispatchInfo(),
                                           dispatcher_.get());
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            // Bullet also keeps points for shapes that are close but still apart, with a positive
            // distance. One point at 0 or below is enough for a touch.
            if (m->getContactPoint(k).getDistance() > 0) continue;
            Collider* a = ColliderOf(m->getBody0());
            Collider* b = ColliderOf(m->getBody1());
            // Asked again because a cached pair may have been let in before a trigger flag or a
            // body changed.
            if (Qualifies(*a, *b)) AddTouch(a, b);
            break;
        }
    }
    // Sweeps add to the same list, so they must run before the sort; a pair found both ways is
    // dropped below as a duplicate.
    RunSweeps();

    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    current_.clear();
    begins_.clear();
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        const Touch& t = touches_[i];
        if (!current_.empty() && current_.back() == t.key) continue;
        current_.push_back(t.key);
        // previous_ is the list built the same way one step earlier, so it is sorted as the search
        // needs.
        if (std::binary_search(previous_.begin(), previous_.end(), t.key)) continue;
        Collider* a = t.a;
        Collider* b = t.b;
        // The lower object id becomes side a; colliders on the same object are ordered by serial.
        if (b->object().id() < a->object().id() ||
            (b->object().id() == a->object().id() && b->Serial() < a->Serial()))
            std::swap(a, b);
        begins_.push_back(Begin{a, b, a->Serial(), b->Serial(), a->object().id(), b->object().id()});
    }
    // previous_ now holds this step's pairs, which TouchingCount also reports. The old keys left
    // in current_ are cleared by the next Detect.
    previous_.swap(current_);
    // Keys follow serials, so the list is sorted again to make calls go out in order of object
    // ids.
    std::sort(begins_.begin(), begins_.end(), [](const Begin& x, const Begin& y) {
        if (x.idA != y.idA) return x.idA < y.idA;
        if (x.idB != y.idB) return x.idB < y.idB;
        if (x.serialA != y.serialA) return x.serialA < y.serialA;
        return x.serialB < y.serialB;
    });
}

bool ContactWorld::StillValid(const Begin& e) {
    // A collider that was switched off and on since Detect has another serial, so the touch found
    // for its old one is dropped.
    return e.a->InWorld() && e.a->Serial() == e.serialA && e.a->Touchable() && e.b->InWorld() &&
           e.b->Serial() == e.serialB && e.b->Touchable();
}

void ContactWorld::NotifyObject(Object& o, Collider& other, const Begin& e) {
    // By index: a callback may add components to this object.
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
        // Checked before each component, because the callback before it may have switched off a
        // collider or deactivated the object.
        if (!StillValid(e) || !o.ActiveInHierarchy()) return;
        Component* c = o.Components()[i].get();
        if (!c->IsBehaviour() || c->IsRemoved()) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->enabled() || !(b->IsAwake() || b->HasStarted())) continue;
        b->OnTriggerEnter(other);
    }
}

void ContactWorld::NotifySide(Collider& self, Collider& other, const Begin& e) {
    NotifyObject(self.object(), other, e);
    if (!StillValid(e)) return;
    Rigidbody* rb = self.Body();
    // The body's object is told as well, unless it is the collider's own object, which would then
    // hear of the touch twice.
    if (rb && &rb->object() != &self.object()) NotifyObject(rb->object(), other, e);
}

void ContactWorld::Dispatch() {
    // Callbacks may change the world; work on a copy of this step's list.
    dispatching_.assign(begins_.begin(), begins_.end());
    // A second Dispatch without a Detect between them therefore reports nothing.
    begins_.clear();
    for (const Begin& e : dispatching_) {
        if (!StillValid(e)) continue;
        NotifySide(*e.a, *e.b, e);
        // The callbacks of the first side may have ended the touch, and then the second side is
        // not told.
        if (StillValid(e)) NotifySide(*e.b, *e.a, e);
    }
    dispatching_.clear();
}

}  // namespace rs
