#pragma once
#include "platform/core/Object.h"

namespace rs {

// A part of a broken layered block riding the conveyor toward the mini game's collector.
class SingleCollectablePiece : public Behaviour {
  public:
    float addAmount = 0;
    bool move = false;

    void Update() override;
};

}  // namespace rs
