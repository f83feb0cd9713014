#pragma once
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace rs {

// Lays out final collectables in rows of three from its own place forward, when it wakes. Row
// powers start at `startAmount` and grow by `amountIncrease`, a step that itself grows by
// `amountIncreaseIncreaseAmount` after every row whose index is a multiple of `carpan` (row 0
// excepted).
class FinalDizilim : public Behaviour {
  public:
    float zDif = 0;
    float xDife = 0;
    float zetAmount = 0;
    ObjectTemplate finalObjectTemplate;
    float amountIncrease = 0;
    float amountIncreaseIncreaseAmount = 0;
    float carpan = 0;
    float startAmount = 0;

    void Awake() override;
    void Diz();
};

}  // namespace rs
