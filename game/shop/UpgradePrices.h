#pragma once
#include <vector>

namespace rs {

// The shop's price lists, one per upgrade; entry k is the price of the purchase that follows k
// earlier ones, and past the end the last entry repeats.
struct UpgradePrices {
    std::vector<int> ratePrices;
    std::vector<int> rangePrices;
    std::vector<int> powerPrices;
    std::vector<int> incomePrices;

    // The list of a shop slot: 0 power, 1 fire rate, 2 range, 3 income; nullptr for any other.
    std::vector<int>* ForSlot(int slot);
    const std::vector<int>* ForSlot(int slot) const;
    // "powerPrices", "ratePrices", ... for the slot ("" for any other).
    static const char* NameForSlot(int slot);
};

}  // namespace rs
