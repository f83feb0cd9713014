#pragma once
#include <vector>

#include "platform/core/RecycledBlocks.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"

namespace rs {

class BulletCase;
class Object;
class ShootingScript;
class Transform;

// The gun's one to six cylinders, each a ring of six bullets: loading a new one, taking the mini
// game's cases in (or merging everything into one cylinder when they would make more than six),
// and taking a decision gate's bullets in place of weaker ones.
class GunCylinders {
  public:
    explicit GunCylinders(ShootingScript& gun) : gun_(gun) {}

    std::vector<BulletCase*> basesInside;   // the loaded cylinders, in slot order
    std::vector<Transform*> basePositions;  // where each slot's cylinder sits
    ObjectTemplate baseTemplate;            // a new cylinder

    // Loads one new cylinder of the given powers, or takes the mini game's cases in (merging
    // everything into one cylinder when they would make more than six). Run by the caller.
    Routine GetBase(std::vector<float> basePowers, bool fromMiniGame, RecycledVector<BulletCase*> basesToGet);
    // Takes a decision gate's bullets: each replaces the weakest weaker bullet of the gun.
    Routine GetBullets(RecycledVector<Object*> bulletsToGet);
    // The weakest bullet of the gun whose power is below changePower, earliest on ties.
    Object* SmallestEarliestBullet(float changePower) const;
    // Every bullet of every loaded cylinder takes this power (and shows it).
    void SetAllBulletPowers(float power);

  private:
    ShootingScript& gun_;
};

}  // namespace rs
