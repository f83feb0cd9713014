#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/tween/AnimationCurve.h"

namespace rs {

class Object;
class ParticleSystem;
class ShootingScript;
class Transform;

// The gun's firing cycle: cycle after cycle it turns the cylinders one step and fires each
// cylinder's bullet standing at the firing position, one shot each (two with the spread shot),
// throwing out a spent case per shot. Shots go only while the level runs.
class GunFiring {
  public:
    explicit GunFiring(ShootingScript& gun) : gun_(gun) {}

    Transform* shootPosition = nullptr;  // the muzzle in use (the tip moves it with the cylinders)
    float shootForce = 0;
    Transform* caseThrowPosition = nullptr;
    Vec3 caseThrowForce{0, 0, 0};
    std::vector<ParticleSystem*> muzzleParticles;
    float bulletPunchAmount = 0;
    AnimationCurve rotateAnimCurve;
    float bulletScale = 0.2f;
    Transform* bulletDescendPosition = nullptr;
    bool canShoot = false;
    bool stopShooting = false;
    std::vector<float> anglesToRotate;
    int currentAngleNumber = 0;
    float angleAddAmount = 0;  // the step of one turn, degrees
    float currentAngle = 0;
    std::vector<float> currentPowers;  // this cycle's shots, one per cylinder
    // Bullets launched in this level (for the headless summary and balancing).
    int shotsFired = 0;

    // As the gun wakes: ready, not yet shooting, turning a sixth of a circle a step.
    void Ready();
    // Whether shots go: the gun can shoot and the level runs.
    bool Firing() const;
    // One shot (two bullets with the spread shot) of the given power, and a spent case.
    void Shoot(float shootPower);
    // The firing routine, run on the gun.
    Routine RotateToNext();
    // The ring index that cylinder slot `slot` fires at step `step` (even slots count up, odd down).
    int RingIndexFor(int slot, int step) const;

  private:
    void ThrowCase();
    Object* SpawnBullet();
    // Activates a pooled bullet for the shot at the muzzle; `showsPower`: whether its number shows.
    void LaunchBullet(Object& bullet, float shootPower, bool showsPower = true);

    ShootingScript& gun_;
};

}  // namespace rs
