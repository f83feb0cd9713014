#pragma once
#include <vector>

#include "game/level/BotSense.h"

namespace rs {

class BoxCollider;
class CollectableButtons;
class DecisionGate;
class LevelContext;

// What the player bot knows of decision gates: the runner goes through a gate wherever it
// passes, so what matters is which button the gun is aimed at. While there is time the bot
// stands in front of the count button (more bullets), then in front of the power button (every
// bullet stronger) for the last stretch.
class GateBotSense : public BotSense {
  public:
    // How much the bot wants to stand in front of the button it is after (in coins).
    static constexpr float kButtonWorth = 4.0f;
    // The share of the gun's range, nearest the gate, spent on the power button.
    static constexpr float kPowerShare = 0.45f;

    void Find(Scene& scene) override;
    void Report(const BotView& view, std::vector<BotTarget>& out) const override;

    // Whether a runner `distance` before the gate, with a gun of `range`, aims at the power button
    // (else the count button).
    static bool AimsAtPower(float distance, float range) { return distance < kPowerShare * range; }

  private:
    struct Found {
        const DecisionGate* gate;
        const CollectableButtons* button;
        const BoxCollider* box;
    };
    const LevelContext* level_ = nullptr;
    std::vector<Found> found_;
};

}  // namespace rs
