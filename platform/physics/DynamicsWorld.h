#pragma once
// The Bullet world under a scene's physics, and what it is built from. Include only from physics
// sources.
#include <btBulletDynamicsCommon.h>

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
