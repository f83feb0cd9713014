#pragma once
#include <filesystem>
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

class SetupReport;

// Checks the tuning documents the game ships (GameSpecs, UpgradePrices, VarilPowers under
// `folder`) against their records: a JSON object that the game reads, carrying every member, each
// of its type, and no member the record does not know (a misspelt name would be ignored in play).
void CheckShippedTuningDocuments(const std::filesystem::path& folder, SetupReport& report);

}  // namespace rs
