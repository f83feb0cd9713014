/*
 * Ties the shop's slot numbers to the price lists and their names. ForSlot and NameForSlot must
 * keep the same order, whereas the registered fields are tied to their lists by name.
 */
#include "game/shop/UpgradePrices.h"

#include "platform/io/FieldRegistry.h"

namespace rs {

std::vector<int>* UpgradePrices::ForSlot(int slot) {
    switch (slot) {
        case 0:
            return &powerPrices;
        case 1:
            return &ratePrices;
        case 2:
            return &rangePrices;
        case 3:
            return &incomePrices;
        default:
            return nullptr;
    }
}

const std::vector<int>* UpgradePrices::ForSlot(int slot) const {
    // The cast only reuses the switch above; the result goes back out as a pointer to const.
    return const_cast<UpgradePrices*>(this)->ForSlot(slot);
}

const char* UpgradePrices::NameForSlot(int slot) {
    static const char* const names[] = {"powerPrices", "ratePrices", "rangePrices", "incomePrices"};
    return slot >= 0 && slot < 4 ? names[slot] : "";
}

// Prices start at 0 because the shop takes a negative price to mean none.
RS_REGISTER_RECORD(UpgradePrices) {
    type.Field("ratePrices", &UpgradePrices::ratePrices, FieldRange{0, 1e9})
        .Field("rangePrices", &UpgradePrices::rangePrices, FieldRange{0, 1e9})
        .Field("powerPrices", &UpgradePrices::powerPrices, FieldRange{0, 1e9})
        .Field("incomePrices", &UpgradePrices::incomePrices, FieldRange{0, 1e9});
}

}  // namespace rs
