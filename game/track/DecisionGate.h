#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/RecycledBlocks.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"
#include "platform/tween/AnimationCurve.h"

namespace rs {

class MeshRenderer;

// A decision gate: a stack of bullets that the runner takes into the gun by running through it.
// Shots on its power button raise the power level (the power of every bullet inside), shots on
// its count button raise the count level (one more bullet per level). Each level has a bar that
// fills towards the next threshold and drains back towards the one reached while the gate is not
// being shot.
class DecisionGate : public Behaviour {
  public:
    float currentCountPower = 0;
    float currentPowerPower = 0;
    // The thresholds of the levels, rising. From the first frame on they are the tuning document's
    // own lists, shared by every gate of the scene (reaching the last threshold lengthens them for
    // all); before it, the gate's own lists.
    std::vector<int>* countPowerNeeded = &ownCountPowerNeeded_;
    std::vector<int>* powerPowerNeeded = &ownPowerPowerNeeded_;
    int currentCountLevel = 0;
    int currentPowerLevel = 0;
    float bulletYSpacing = 0;  // spacing of the bullets stacked above the last slot
    Transform* startBulletPosition = nullptr;
    ObjectTemplate bulletTemplate;
    RecycledVector<Object*> bulletsInside;  // oldest first; handed to the gun as the gate is taken
    AnimationCurve scaleCurve;
    std::vector<Transform*> bulletPositions;  // slot 0 takes the newest bullet
    int startCountLevel = 0;
    int startPowerLevel = 0;
    MeshRenderer* countHealthBar = nullptr;
    MeshRenderer* powerHealthBar = nullptr;
    float powerStaminaAmount = 0;  // power drained per second
    float countStaminaAmount = 0;
    bool powerFilling = false;
    bool countFilling = false;
    bool taken = false;
    bool pulsing = false;
    float bulletScalePunchAmount = 0;

    // How many thresholds a lengthening appends.
    static constexpr int kLengthening = 10;
    // The most bullets one gate holds: past them the count still rises, but no more bullets are
    // made (a gun fast enough filled a gate with thousands, each one a loose body once handed on).
    static constexpr std::size_t kMostBullets = 64;
    // How many lengthenings the lists have room for from the first frame: the strongest gun tried
    // on the shipped levels lengthens them 23 times, and each is ten ints.
    static constexpr std::size_t kReservedLengthenings = 100;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void AddPower(float powerAddAmount);
    void AddCountPower(float countPowerAddAmount);
    // One more count level and one more bullet; the amount is not used.
    void AddBullet(int addAmount = 1);
    // Slides every bullet to its slot, the newest into slot 0.
    void ArrangeBulletsInside();

    // The fill of a bar at `level` for `power` (0 at the level's threshold, 1 at the next), or 0
    // when the list has no such thresholds.
    static float Fill(const std::vector<int>& thresholds, int level, float power);
    // The last level whose threshold `power` reaches, scanning the whole list; 0 when none.
    static int LevelFor(const std::vector<int>& thresholds, float power);

  private:
    // One more count level and one more bullet, not yet slid to its slot.
    void PutBulletInside();
    Routine Pulse();
    void Drain(float& power, const std::vector<int>& thresholds, int level, bool filling, float rate,
               MeshRenderer* bar);
    void Lengthen(std::vector<int>& thresholds, int level);
    void FillBar(MeshRenderer* bar, bool& filling, const std::vector<int>& thresholds, int level,
                 float power);
    void SetBulletPowers();

    std::vector<int> ownCountPowerNeeded_;
    std::vector<int> ownPowerPowerNeeded_;
    bool warnedLevel_ = false;
    bool roomMade_ = false;  // room kept for the column's copies, from what the first one took
};

}  // namespace rs
