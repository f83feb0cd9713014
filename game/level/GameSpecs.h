#pragma once
#include <vector>

namespace rs {

class Scene;

// The level-wide tuning document: the lists that gates, blocks and the mini game take on their
// first frame (they share these very lists).
struct GameSpecs {
    std::vector<int> miniGamePowers;
    std::vector<int> collectableCountPowerNeeded;
    std::vector<int> collectablePowerPowerNeeded;
    std::vector<int> collectableLayerPowers;
    std::vector<float> collectableMiniGameAddAmounts;

    // The shipped copy of the scene's document, as its game flow holds it, for set-up rules
    // (nothing needs to have woken). False when the scene has no flow or its copy does not read.
    static bool ReadShipped(const Scene& scene, GameSpecs& out);
};

}  // namespace rs
