#pragma once
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace rs {

// Lays out final collectables in rows of three from its own place forward, when it wakes. Row
// powers start at `startAmount` and grow by `amountIncrease`, a step that itself grows by
// `amountIncreaseGrowth` after every row whose index is a multiple of `growEvery` (row 0
// excepted).
class FinalCollectableRows : public Behaviour {
  public:
    float rowSpacing = 0;
    float columnSpacing = 0;
    float rowCount = 0;
    ObjectTemplate finalObjectTemplate;
    float amountIncrease = 0;
    float amountIncreaseGrowth = 0;
    float growEvery = 0;
    float startAmount = 0;

    void Awake() override;
    void LayOutRows();
};

}  // namespace rs
