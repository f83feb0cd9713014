#pragma once
#include "game/player/Pickup.h"

namespace rs {

// A coin on the track: taken, it bursts, stops being touched and shrinks away, and pays `coins`
// (times the income factor) with the reward's popup.
class CoinPickup : public Pickup {
  public:
    float coins = 10;

    void TakenBy(Behaviour& runner, Collider& touched) override;
};

}  // namespace rs
