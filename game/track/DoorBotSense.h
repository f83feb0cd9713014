#pragma once
#include <vector>

#include "game/bot/BotSense.h"

namespace rs {

class BoxCollider;
class Collider;
class ShootingScript;
class SingleDoorScript;

// What the player bot knows of upgrade doors: each door it can still take is worth what it would
// give when the runner reaches it, with the bullets the gun lands on it meanwhile (a locked door
// that will not open in time gives nothing, the spread shot is worth more than a small amount).
// A door worth having draws the runner to stand in front of it, which is also what aims the gun
// at it; one worth less than nothing is kept clear of.
class DoorBotSense : public BotSense {
  public:
    // What the spread shot is worth, in door amounts, while the gun does not have it.
    static constexpr float kSpreadWorth = 12.0f;

    void Find(Scene& scene) override;
    void Report(const BotView& view, std::vector<BotTarget>& out) const override;

    // The upgrade the door would hand over if the runner, now `distance` ahead of it, kept
    // shooting it until it got there: its amount then (0 for a locked door that stays locked),
    // or kSpreadWorth for a spread door while the gun lacks the spread shot.
    static float Worth(const SingleDoorScript& door, const ShootingScript& gun, float distance, float speed);
    // Bullets the gun lands on a target it keeps shooting while the runner closes `distance`
    // at `speed` (only shots from within the gun's range arrive).
    static float HitsBefore(const ShootingScript& gun, float distance, float speed);

  private:
    struct Found {
        SingleDoorScript* door;
        Collider* collider;
        const BoxCollider* box;
    };
    std::vector<Found> found_;
};

}  // namespace rs
