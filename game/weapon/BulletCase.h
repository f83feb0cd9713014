#pragma once
#include "platform/core/Object.h"
#include "platform/core/RecycledBlocks.h"
#include "platform/core/Scene.h"

namespace rs {

// A ring of bullets, index 0 at the top: one cylinder of the gun, or a target of the mini game
// whose hits power the ring's bullets one after the other.
class BulletCase : public Behaviour {
  public:
    RecycledVector<Object*> bulletsInside;  // recycled blocks: a case woken in play allocates nothing
    float singleBulletAngle = 0;
    int bulletAmount = 0;
    float radius = 0;
    ObjectTemplate bulletTemplate;
    Transform* bulletReference = nullptr;
    float power = 0;
    bool miniGameCase = false;
    int bulletNum = 0;
    float throwBackForce = 0;
    Object* bullseyeInside = nullptr;

    void Awake() override;

    // The bullet at that ring index; nullptr (with a log line) past the ring.
    Object* GetBullet(int bulletNumber) const;
    // Lays the bullets out on the ring, index 0 at the top, running toward +x first.
    void ArrangeInCircle();
    void CloseBullseye();
    // One counted hit of the mini game: powers the next bullet of the ring and turns the ring.
    void MiniGameHit(float hitPower);
};

}  // namespace rs
