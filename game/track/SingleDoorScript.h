#pragma once
#include <string>
#include <vector>

#include "game/track/DoorType.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace rs {

class Text3D;

// An upgrade door on the track. Every bullet that hits it adds its power to the door's amount (or,
// while the door is locked, takes one hit off its lock); the runner passing an open door hands the
// amount to the gun as a fire rate, range or power upgrade, or unlocks the spread shot, and
// switches off the door standing beside it at the same distance.
class SingleDoorScript : public Behaviour {
  public:
    // The looks in `doors`: open with an amount of zero or more, open and negative, locked.
    static constexpr int kPositiveLook = 0;
    static constexpr int kNegativeLook = 1;
    static constexpr int kLockedLook = 2;
    static constexpr int kLooks = 3;

    DoorType doorType = DoorType::FireRate;
    float amount = 0;
    Vec3 startScale{0, 0, 0};
    bool locked = false;
    int lockPower = 0;                  // hits still needed to open the lock; below 1 at wake: no lock
    Transform* lockTriangle = nullptr;  // the marker; its parent is the lock bar
    Transform* lockCanvas = nullptr;    // the lock's display
    Vec2 trianglePositions{0, 0};       // the marker's local x at the start (x) and when open (y)
    float triangleXMoveAmount = 0;
    float currentTrianglePosition = 0;
    Text3D* amountText = nullptr;
    Text3D* typeText = nullptr;
    std::vector<Object*> doors;  // the three looks, exactly one active
    bool shaking = false;
    Object* spreadImage = nullptr;
    std::vector<Object*> lockObjects;  // lock pieces that fly off
    float objectThrowAmount = 0;
    float currentObjectNumber = 0;
    Text3D* lockText = nullptr;
    SingleDoorScript* otherDoor = nullptr;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    // Rewrites the texts and picks the active look from the current fields.
    void SetDoorProperties();
    // Releases lock pieces in proportion to hitPower.
    void ThrowObjects(float hitPower);
    // One hit on the lock, whatever the bullet's power.
    void LockHit();
    Routine ShakeLockCanvas();
    // Adds a bullet's power to the amount.
    void IncreaseAmount(float bulletPower);
    Routine Shake();

    // Whether the runner has gone through the door (it then takes no more hits).
    bool Passed() const { return passed_; }
    // The look SetDoorProperties chose last (-1 before the first).
    int Look() const { return look_; }

  private:
    void BulletHit(Collider& bullet);
    void PlayerPassed();

    bool passed_ = false;
    int look_ = -1;
    std::string text_;
};

}  // namespace rs
