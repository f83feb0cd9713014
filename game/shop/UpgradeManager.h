#pragma once
#include <string>
#include <vector>

#include "game/shop/UpgradeClass.h"
#include "platform/core/Object.h"
#include "platform/io/TextAsset.h"
#include "platform/routine/Routine.h"

namespace rs {

struct UpgradePrices;

// The shop of permanent upgrades on the start screen: bullet power, fire rate, range and income,
// bought with coins at the prices of the price document. Each slot shows its next level and price
// and whether the player can afford it; a purchase applies the upgrade to the gun at once (or
// raises the income factor), takes the coins, counts the purchase in the stored progress and
// shakes the slot's bar. Each slot's buy control is a Button below the shop with the action
// "buy:0" .. "buy:3".
class UpgradeManager : public Behaviour {
  public:
    // Slots by position: bullet power, fire rate, range, income.
    static constexpr int kSlots = 4;
    static constexpr int kPower = 0, kRate = 1, kRange = 2, kIncome = 3;

    TextAsset defaultUpgradePrices;
    std::vector<UpgradeClass> upgrades;

    void Awake() override;

    void RefreshUI();
    void RefreshUpgrade(int upgradeNumber);
    void PurchaseUpgrade(int upgradeNum);
    // Shakes a slot's bar: a swell and a wobble about z, back to unit scale and no rotation.
    Routine ShakeMainBar(Object* mainBar);

    // Purchases made of a slot (its stored count; 0 for a slot that does not exist).
    int PurchasesOf(int slot) const;
    // The price of a slot's next purchase; -1 when the slot has no price.
    int PriceOf(int slot) const;
    // Whether the stored coins pay for a slot's next purchase.
    bool CanAfford(int slot) const;
    // The affordable slot with the lowest price (the lower slot on a tie); -1 when none is.
    int CheapestAffordable() const;

    // The price document in force: the tuning service's, or the shipped copy where that one is
    // unreadable or lacks a list. Logs what it falls back on.
    static UpgradePrices LoadPrices(const TextAsset& shipped);
    // The action of a slot's buy control: "buy:0" .. "buy:3" ("" for any other slot).
    static const char* BuyAction(int slot);

  private:
    bool HasSlot(int slot, const char* operation) const;
    std::string LevelKey(int slot) const;
    std::string text_;
};

}  // namespace rs
