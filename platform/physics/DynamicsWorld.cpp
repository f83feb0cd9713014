#include "platform/physics/DynamicsWorld.h"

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
    static_cast<btDbvtBroadphase*>(world.getBroadphase())
        ->setAabbForceUpdate(proxy, low, high, world.getDispatcher());
}

}  // namespace rs
