#include "platform/physics/DynamicsWorld.h"

#include <algorithm>

namespace rs {

namespace {
// Pools for a level: a few hundred touching pairs at the busiest (every bullet in flight near a
// target, the runner's sensors, cases on the ground). Beyond them Bullet allocates as usual.
constexpr int kPooledManifolds = 1024;
constexpr int kPooledAlgorithms = 1024;

// Bullet's own narrow phase inside the step: solid pairs only.
void SolidPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (!ObjectOf(pair.m_pProxy0)->hasContactResponse() || !ObjectOf(pair.m_pProxy1)->hasContactResponse())
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    static_cast<btCollisionDispatcher*>(dispatcher)->setNearCallback(SolidPairsOnly);
    setForceUpdateAllAabbs(false);
}

void DynamicsWorld::performDiscreteCollisionDetection() {
    m_dispatcher1->dispatchAllCollisionPairs(getPairCache(), getDispatchInfo(), m_dispatcher1);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0)
            createPredictiveContactsInternal(&body, 1, timeStep);
        else
            body->setHitFraction(1.f);
    }
}

namespace {
class PooledSolver : public btSequentialImpulseConstraintSolver {
  public:
    PooledSolver() {
        // Bodies of the awake islands, and their contact points (each with its friction row).
        constexpr int kBodies = 1024;
        constexpr int kContacts = 2048;
        m_tmpSolverBodyPool.reserve(kBodies);
        m_tmpSolverContactConstraintPool.reserve(kContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(kContacts);
        m_orderTmpConstraintPool.reserve(kContacts);
        m_orderFrictionConstraintPool.reserve(kContacts);
    }
};
}  // namespace

btConstraintSolver& SharedSolver() {
    static PooledSolver* const solver = new PooledSolver();
    return *solver;
}

btCollisionConfiguration& SharedCollisionConfiguration() {
    static btDefaultCollisionConfiguration* const config = [] {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kPooledManifolds;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledAlgorithms;
        return new btDefaultCollisionConfiguration(info);
    }();
    return *config;
}

namespace {
// As Bullet's own tree collider: every leaf met pairs with the proxy searched for.
struct PairFinder : btDbvt::ICollide {
    explicit PairFinder(btDbvtBroadphase& b) : broadphase(b) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                   static_cast<btDbvtProxy*>(b->data));
        ++broadphase.m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
    btDbvtBroadphase& broadphase;
    btDbvtProxy* proxy = nullptr;
};

// User index 2 of a collision object whose pairs are to be found before the step, after it.
constexpr int kPendingMark = 1;
constexpr int kLaterMark = 2;
}  // namespace

namespace {
std::vector<btHashedOverlappingPairCache*>& SparePairCaches() {
    static std::vector<btHashedOverlappingPairCache*> spare;
    return spare;
}
// A new cache is grown at once to the pairs of a busy level (a few thousand: every bullet near a
// target, the runner's sensors, debris on the ground), through pairs of stand-in proxies.
btHashedOverlappingPairCache* MakePairCache() {
    constexpr int kPairs = 4096;
    auto* cache = new btHashedOverlappingPairCache();
    std::vector<btBroadphaseProxy> standIns(kPairs + 1);
    for (int i = 0; i <= kPairs; ++i) {
        standIns[static_cast<std::size_t>(i)].m_uniqueId = i + 1;
        standIns[static_cast<std::size_t>(i)].m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        standIns[static_cast<std::size_t>(i)].m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    for (int i = 1; i <= kPairs; ++i)
        cache->addOverlappingPair(&standIns[0], &standIns[static_cast<std::size_t>(i)]);
    for (int i = 1; i <= kPairs; ++i)
        cache->removeOverlappingPair(&standIns[0], &standIns[static_cast<std::size_t>(i)], nullptr);
    return cache;
}

btHashedOverlappingPairCache* TakePairCache() {
    auto& spare = SparePairCaches();
    if (spare.empty()) return MakePairCache();
    btHashedOverlappingPairCache* cache = spare.back();
    spare.pop_back();
    return cache;
}
}  // namespace

Broadphase::Broadphase() : btDbvtBroadphase(TakePairCache()) {
    m_deferedcollide = true;
    pending_.reserve(1024);
    later_.reserve(1024);
}

Broadphase::~Broadphase() {
    // The world has taken every object out by now, and their pairs with them.
    m_paircache->setOverlapFilterCallback(nullptr);
    SparePairCaches().push_back(static_cast<btHashedOverlappingPairCache*>(m_paircache));
}

void Broadphase::Note(btBroadphaseProxy* proxy, bool made) {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // A trigger (no contact response) takes part in no contact inside the step, and what the step
    // moves is found after it: those are searched after the step.
    const bool before = noting && o->hasContactResponse();
    const int mark = before ? kPendingMark : kLaterMark;
    const int marks = std::max(0, o->getUserIndex2());  // Bullet starts it at -1
    if (marks & mark) return;
    o->setUserIndex2(marks | mark);
    (before ? pending_ : later_).push_back(Pending{static_cast<btDbvtProxy*>(proxy), made});
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    btBroadphaseProxy* p = btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    Note(p, true);
    return p;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    for (auto [list, mark] : {std::pair{&pending_, kPendingMark}, std::pair{&later_, kLaterMark}}) {
        if (o->getUserIndex2() < 0 || !(o->getUserIndex2() & mark)) continue;
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].proxy == proxy) {
                list->erase(list->begin() + static_cast<long>(i));
                break;
            }
    }
    o->setUserIndex2(0);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    const bool fixed = p->stage == STAGECOUNT;
    const btDbvtVolume before = p->leaf->volume;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    // Bullet searches when the proxy leaves the resting tree or its bounds in the tree change.
    const btDbvtVolume& after = p->leaf->volume;
    if (fixed || !(before.Mins() == after.Mins() && before.Maxs() == after.Maxs())) Note(proxy, false);
}

void Broadphase::ForceUpdate(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* dispatcher) {
    setAabbForceUpdate(proxy, aabbMin, aabbMax, dispatcher);
    Note(proxy, false);
}

void Broadphase::Search(std::vector<Pending>& list, int mark) {
    PairFinder finder(*this);
    for (const Pending& e : list) {
        auto* o = static_cast<btCollisionObject*>(e.proxy->m_clientObject);
        o->setUserIndex2(o->getUserIndex2() & ~mark);
        finder.proxy = e.proxy;
        if (e.made) {
            m_sets[0].collideTV(m_sets[0].m_root, e.proxy->leaf->volume, finder);
            m_sets[1].collideTV(m_sets[1].m_root, e.proxy->leaf->volume, finder);
        } else {
            m_sets[1].collideTTpersistentStack(m_sets[1].m_root, e.proxy->leaf, finder);
            m_sets[0].collideTTpersistentStack(m_sets[0].m_root, e.proxy->leaf, finder);
        }
    }
    list.clear();
}

void Broadphase::FindPendingPairs() {
    Search(pending_, kPendingMark);
}

void Broadphase::FindLaterPairs(btDispatcher* dispatcher) {
    Search(later_, kLaterMark);
    m_deferedcollide = false;  // searched: Bullet moves resting proxies and drops stale pairs
    calculateOverlappingPairs(dispatcher);
    m_deferedcollide = true;
}

void Unpair(btDiscreteDynamicsWorld& world, btCollisionObject& object) {
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
        world.getPairCache()->removeOverlappingPairsContainingProxy(proxy, world.getDispatcher());
}

void Repair(btDiscreteDynamicsWorld& world, btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    world.getPairCache()->removeOverlappingPairsContainingProxy(proxy, world.getDispatcher());
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    low -= threshold;  // as the world pads every bound
    high += threshold;
    static_cast<Broadphase*>(world.getBroadphase())->ForceUpdate(proxy, low, high, world.getDispatcher());
}

}  // namespace rs
