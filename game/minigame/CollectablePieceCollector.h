#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace rs {

class MiniGameMain;
class ParticleSystem;

// The mini game's bin at the end of the conveyor: each piece that rides into it lands on one of
// its spots with a burst and adds its amount to the mini game, once.
class CollectablePieceCollector : public Behaviour {
  public:
    std::vector<Transform*> collectPositions;
    std::vector<ParticleSystem*> collectParticle;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    MiniGameMain* MiniGame() const { return miniGame_; }

  private:
    MiniGameMain* miniGame_ = nullptr;
};

}  // namespace rs
