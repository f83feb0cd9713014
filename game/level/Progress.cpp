/*
 * Routes each stored number to the preferences call for its type, and counts shop purchases under
 * keys built from the slot's name.
 */
#include "game/level/Progress.h"

#include "platform/services/Services.h"

namespace rs {

template <>
int Stored<int>::Get() const {
    return Services::Prefs().GetInt(key_);
}

template <>
void Stored<int>::Set(int value) const {
    Services::Prefs().SetInt(key_, value);
}

template <>
float Stored<float>::Get() const {
    return Services::Prefs().GetFloat(key_);
}

template <>
void Stored<float>::Set(float value) const {
    Services::Prefs().SetFloat(key_, value);
}

// "Range" gives "RangeLevel". Reading and writing both build the key here, so renaming a slot
// makes it count under a new key.
std::string Progress::PurchasesKey(std::string_view upgradeName) {
    std::string key(upgradeName);
    key += "Level";
    return key;
}

int Progress::Purchases(std::string_view upgradeName) {
    return Services::Prefs().GetInt(PurchasesKey(upgradeName));
}

void Progress::SetPurchases(std::string_view upgradeName, int count) {
    Services::Prefs().SetInt(PurchasesKey(upgradeName), count);
}

}  // namespace rs
