#pragma once
#include <vector>

namespace rs {

// The level-wide tuning document: the lists that gates, blocks and the mini game take on their
// first frame (they share these very lists).
struct GameSpecs {
    std::vector<int> miniGamePowers;
    std::vector<int> _collectableCountPowerNeeded;
    std::vector<int> _collectablePowerPowerNeeded;
    std::vector<int> collectableLayerPowers;
    std::vector<float> collectableMiniGameAddAmoount;
};

// Power of every barrel in each finale row.
struct FinalVarilPowers {
    std::vector<int> varilPowers;
};

}  // namespace rs
