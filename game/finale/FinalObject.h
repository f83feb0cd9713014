#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace rs {

class SetupReport;
class Text3D;

// A barrel: a finale barrel (laid out in rows by FinalBarrelRows) or one standing on the track
// (`onTrack`). It shows its power; bullets wear it down and at zero it breaks, dropping its
// money prize ahead of it. The runner touching an unbroken finale barrel wins the level; an
// unbroken track barrel knocks the runner back instead, and is knocked over by it (rolled aside,
// its prize kept), as an obstacle is: a runner whose bullets pass beside the barrel its body runs
// into loses a few metres, never gets stuck behind it.
class FinalObject : public Behaviour {
  public:
    float power = 0;
    Object* barrelBody = nullptr;  // the body, which shakes when hit
    Text3D* powerText = nullptr;
    Object* prizeObject = nullptr;  // the prize inside; its collider is off until the barrel breaks
    bool shaking = false;
    Vec3 startScale{1, 1, 1};
    Transform* prizeLanding = nullptr;  // where the prize lands (2.5 m beyond it)
    Vec3 prizeStart{0, 0, 0};
    int row = 0;
    bool onTrack = false;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    // Writes the power to the label in its plain form (150, 12.5).
    void SetPower();
    Routine Shake();

    // Set-up rule of a finale target (a barrel, a collectable): a 3D text for its power and a
    // trigger collider of its own. `what` names it in the messages.
    static void TargetRule(const Object& target, SetupReport& report, const char* what);

    // Whether the barrel is broken (its power used up).
    bool Broken() const { return broken_; }
    // Whether this finale barrel is the one that stopped the runner and won the level.
    bool StoppedTheRunner() const { return stoppedRunner_; }

  private:
    void BulletHit(Object& bullet);
    void Break();
    void RunnerTouched(Collider& runner);
    // A track barrel the runner ran into: it tips over, stops blocking and sinks away.
    void KnockOver();
    Routine StopBlocking();
    void ShowPower(void (*format)(float, std::string&));

    std::string text_;
    bool broken_ = false;
    bool stoppedRunner_ = false;
    bool knockedOver_ = false;
};

}  // namespace rs
