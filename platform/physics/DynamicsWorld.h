#pragma once
// The Bullet world under a scene's physics, and what it is built from. Include only from physics
// sources.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace rs {

// One world holds every collider and body. Solid pairs get Bullet's contacts inside the step;
// pairs with a trigger are left to TriggerContacts after the step, on the poses the step ends with.
// Bounds are kept current by the physics layer (after each step for what the step moved, at once
// for what code moves), so the step does not recompute them; nor does it look for pairs, which
// the physics layer does once a step, after the bodies the step moved have their new bounds.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);
    void performDiscreteCollisionDetection() override;

  protected:
    // As Bullet's, for awake bodies only: a sleeping body has no motion to damp or predict.
    void predictUnconstraintMotion(btScalar timeStep) override;
    // As Bullet's, predicting only the bodies that use continuous detection (the others' prediction
    // is thrown away).
    void createPredictiveContacts(btScalar timeStep) override;
};

// The broadphase of a world. It looks for the pairs of what changed (a proxy made, moved or
// forced to update) not at once but in one go right before the step (FindPendingPairs), so that an
// object that comes and goes between two steps (a pooled copy made and put away in one frame)
// costs no search; what the step itself moves, and triggers (which touch nothing inside the step),
// are searched for right after it (FindLaterPairs). Each is the search Bullet would have made at
// once, of both trees for that one proxy: a pass over the whole moving tree instead (Bullet's
// deferred way) meets every pair of bodies touching in it again each step, dearer where many
// moving bodies touch (a heap of crates) than the few that left their bounds.
class Broadphase : public btDbvtBroadphase {
  public:
    // Over a pair cache taken from those earlier worlds gave back: its tables keep the room a
    // busy level grew them to, so that no step of the next one grows them again.
    Broadphase();
    ~Broadphase() override;
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    // Bullet's setAabbForceUpdate, its search left for later as well.
    void ForceUpdate(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                     btDispatcher* dispatcher);
    void FindPendingPairs();
    // Then Bullet's own pass: resting proxies to the still tree, stale pairs dropped.
    void FindLaterPairs(btDispatcher* dispatcher);
    // Off while the step's own moves are given their bounds: those are searched after it.
    bool noting = true;

  private:
    struct Pending {
        btDbvtProxy* proxy;
        bool made;  // made (searched as Bullet searches a new proxy) or moved
    };
    void Note(btBroadphaseProxy* proxy, bool made);
    void Search(std::vector<Pending>& list, int mark);
    std::vector<Pending> pending_, later_;
};

// The collision configuration every world shares: its pools of pairs and contacts are made once for
// the process, sized for a level, instead of for every scene load.
btCollisionConfiguration& SharedCollisionConfiguration();
// The constraint solver every world shares (one world steps at a time): its working arrays are made
// once for the process, sized for a busy level, so that no step grows them.
btConstraintSolver& SharedSolver();

// The broadphase proxy's collision object.
inline btCollisionObject* ObjectOf(const btBroadphaseProxy* proxy) {
    return static_cast<btCollisionObject*>(proxy->m_clientObject);
}

// Looks for the pairs of an object again (what may pair with it has changed): drops the pairs it
// has and lets the broadphase find them anew through the pair filter.
void Repair(btDiscreteDynamicsWorld& world, btCollisionObject& object);
// Drops the pairs of an object (it stops touching anything until repaired).
void Unpair(btDiscreteDynamicsWorld& world, btCollisionObject& object);

}  // namespace rs
