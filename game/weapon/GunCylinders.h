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

    std::vector<BulletCase*> loaded;  // the loaded cylinders, in slot order
    std::vector<Transform*> slots;    // where each slot's cylinder sits
    ObjectTemplate cylinderTemplate;  // a new cylinder

    // Loads one new cylinder of the given powers, or takes the mini game's cases in (merging
    // everything into one cylinder when they would make more than six). Run by the caller.
    Routine LoadCylinders(std::vector<float> powers, bool fromMiniGame, RecycledVector<BulletCase*> cases);
    // Takes a decision gate's bullets: each replaces the weakest weaker bullet of the gun.
    Routine TakeGateBullets(RecycledVector<Object*> bulletsToGet);
    // The weakest bullet of the gun whose power is below changePower, earliest on ties.
    Object* SmallestEarliestBullet(float changePower) const;
    // Every bullet of every loaded cylinder takes this power (and shows it).
    void SetAllBulletPowers(float power);

  private:
    // A cylinder has joined the gun: it sounds, once the level runs.
    void Joined();

    ShootingScript& gun_;
};

}  // namespace rs
