#pragma once
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace rs {

class ScreenText;

// One slot of the upgrade shop as the designer sets it up: the name its stored purchase count is
// kept under (`upgradeName` followed by "Level"), the bar that shows whether the next purchase is
// affordable (`sprites` 0) or not (`sprites` 1) and that shakes on a purchase, and the texts of
// its level and price. `upgradePrices` is filled from the price document when the shop wakes.
struct UpgradeClass {
    std::string upgradeName;
    Image* upgradeImage = nullptr;
    std::vector<Sprite> sprites;
    ScreenText* upgradeLevelText = nullptr;
    ScreenText* upgradePriceText = nullptr;
    std::vector<int> upgradePrices;
};

}  // namespace rs
