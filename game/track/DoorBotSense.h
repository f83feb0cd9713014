#pragma once
#include <vector>

#include "game/level/BotSense.h"
#include "game/track/DoorType.h"

namespace rs {

class BoxCollider;
class Collider;
class LevelContext;
class ShootingScript;
class SingleDoorScript;

// What the player bot knows of upgrade doors: each door it can still take is worth what it would
// do for the gun when the runner reaches it, with the bullets the gun lands on it meanwhile (a
// locked door that will not open in time gives nothing). Doors of different kinds are weighed by
// what they do, as a player learns to: a fire-rate point quickens every shot, a range point adds a
// little time on each target, a power point only hurts the final collectables, and the spread shot
// doubles every shot. A door worth having draws the runner to stand in front of it, which is also
// what aims the gun at it; one worth less than nothing is kept clear of.
class DoorBotSense : public BotSense {
  public:
    // The bot's weight of a door that doubles the gun's damage (the spread shot, or a fire rate
    // twice the gun's): with the runner's other weights, a coin is 1 and an obstacle -100.
    static constexpr float kWorthOfDouble = 50.0f;
    // The part of a player's interest in the gun's power stat: it only counts against the final
    // collectables, whose coins are a side reward (and only up to twice the power).
    static constexpr float kPowerShare = 0.1f;

    void Find(Scene& scene) override;
    void Report(const BotView& view, std::vector<BotTarget>& out) const override;

    // The bot's weight of the door if the runner, now `distance` ahead of it, kept shooting it
    // until it got there: what its amount then does to the gun (0 for a locked door that stays
    // locked, and for a spread door once the gun has the spread shot).
    static float Worth(const SingleDoorScript& door, const ShootingScript& gun, float distance, float speed);
    // What an upgrade of `amount` of `kind` does to the gun: the share by which its damage grows
    // (negative when it shrinks), within the stats' bounds.
    static float Gain(DoorType kind, float amount, const ShootingScript& gun);
    // Bullets the gun lands on a target it keeps shooting while the runner closes `distance`
    // at `speed` (only shots from within the gun's range arrive).
    static float HitsBefore(const ShootingScript& gun, float distance, float speed);

  private:
    struct Found {
        SingleDoorScript* door;
        Collider* collider;
        const BoxCollider* box;
    };
    const LevelContext* level_ = nullptr;
    std::vector<Found> found_;
};

}  // namespace rs
