/*
 * Turns a press on a buy button into a paid and stored upgrade. On waking it loads the price
 * lists, copies them into the slots and binds the buy actions; a press then runs PurchaseUpgrade,
 * which makes its checks, applies the effect, takes the coins, stores the new count and redraws
 * the slots. Level, price and affordability are worked out on request from the stored purchase
 * counts and coins, while the labels and bars change only when a refresh runs.
 */
#include "game/shop/UpgradeManager.h"

#include <algorithm>
#include <set>

#include "game/flow/PlayEvents.h"
#include "game/level/LevelContext.h"
#include "game/level/LevelFlow.h"
#include "game/shop/UpgradePrices.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SetupReport.h"
#include "platform/render/Button.h"
#include "platform/render/ScreenText.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace rs {

const char* UpgradeManager::BuyAction(int slot) {
    static const char* const actions[kSlots] = {"buy:0", "buy:1", "buy:2", "buy:3"};
    return slot >= 0 && slot < kSlots ? actions[slot] : "";
}

// The shipped text is parsed first because it backs up both cases below: a tuning document that
// does not read at all, and one that reads but leaves a list empty.
UpgradePrices UpgradeManager::LoadPrices(const TextAsset& shipped) {
    UpgradePrices fallback;
    if (const RecordResult r = ReadPlainRecord(shipped.text, fallback); !r.ok)
        Log::Printf("the shipped UpgradePrices is unreadable: %s", r.error.c_str());
    const std::string text = Tuning::Document(TuningKeys::UpgradePrices, shipped.text);
    // Equal text would parse to the same lists, so the second parse is skipped.
    if (text == shipped.text) return fallback;
    UpgradePrices prices;
    if (const RecordResult r = ReadPlainRecord(text, prices); !r.ok) {
        Log::Printf("UpgradePrices from tuning unreadable (%s); using the shipped copy", r.error.c_str());
        return fallback;
    }
    // A slot without prices could show and charge nothing: it keeps the shipped list.
    for (int slot = 0; slot < kSlots; ++slot)
        if (std::vector<int>& list = *prices.ForSlot(slot); list.empty()) {
            Log::Printf("UpgradePrices from tuning has no %s; using the shipped ones",
                        UpgradePrices::NameForSlot(slot));
            // Only the empty list is replaced: a document that lacks ratePrices keeps its own
            // power, range and income prices and takes the shipped fire rate prices.
            list = *fallback.ForSlot(slot);
        }
    return prices;
}

void UpgradeManager::Awake() {
    // Income purchases add to this factor, so a zero becomes 1 first: with an upgrade amount of
    // 0.5 the first purchase gives 1.5, not 0.5.
    kProgress.incomeFactor.ReplaceZero(1.0f);
    const UpgradePrices prices = LoadPrices(defaultUpgradePrices);
    // Clearing the lists first leaves a slot past the fourth without prices, since ForSlot returns
    // null for it; PriceOf then answers -1 and the slot cannot be bought.
    for (UpgradeClass& u : upgrades) u.upgradePrices.clear();
    for (int i = 0; i < static_cast<int>(upgrades.size()); ++i)
        if (const std::vector<int>* list = prices.ForSlot(i))
            upgrades[static_cast<std::size_t>(i)].upgradePrices = *list;
    // All four actions are bound even if fewer slots are set up; PurchaseUpgrade turns away a
    // missing slot. The index is captured by value, so each button keeps its own slot.
    for (int i = 0; i < kSlots; ++i) Button::Bind(&object(), BuyAction(i), [this, i] { PurchaseUpgrade(i); });
    // A damaged count below zero reads as no purchases (and the next purchase stores 1).
    for (int i = 0; i < static_cast<int>(upgrades.size()); ++i)
        if (const int stored = Progress::Purchases(upgrades[static_cast<std::size_t>(i)].upgradeName);
            stored < 0)
            Log::Printf("stored %s is %d; counted as no purchases", LevelKey(i).c_str(), stored);
    // This comes after the prices are copied, because the labels and bars are worked out from
    // them.
    RefreshUI();
}

// Guards the operations that act on a slot and logs a bad number; the queries below check the
// range themselves and answer quietly.
bool UpgradeManager::HasSlot(int slot, const char* operation) const {
    if (slot >= 0 && slot < static_cast<int>(upgrades.size())) return true;
    Log::Printf("%s: the shop has no slot %d (it has %zu)", operation, slot, upgrades.size());
    return false;
}

std::string UpgradeManager::LevelKey(int slot) const {
    return Progress::PurchasesKey(upgrades[static_cast<std::size_t>(slot)].upgradeName);
}

int UpgradeManager::PurchasesOf(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(upgrades.size())) return 0;
    // The clamp also protects PriceOf, which casts this count to an unsigned index: -1 would
    // become a huge number and select the last price instead of the first.
    return std::max(0, Progress::Purchases(upgrades[static_cast<std::size_t>(slot)].upgradeName));
}

int UpgradeManager::PriceOf(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(upgrades.size())) return -1;
    const std::vector<int>& prices = upgrades[static_cast<std::size_t>(slot)].upgradePrices;
    if (prices.empty()) return -1;
    const std::size_t level = static_cast<std::size_t>(PurchasesOf(slot));
    // With prices 100, 250 and 400, no purchases gives 100, two give 400, and seven still give
    // 400.
    return level < prices.size() ? prices[level] : prices.back();
}

bool UpgradeManager::CanAfford(int slot) const {
    const int price = PriceOf(slot);
    // The test for a negative price matters: without it the -1 of a slot without prices would
    // count as affordable for a player with no coins.
    return price >= 0 && kProgress.coins.Get() >= static_cast<float>(price);
}

// With 250 coins and prices 300, 200 and 200 the answer is slot 1: slot 0 costs too much, and the
// strict comparison keeps slot 2 from replacing an equal price.
int UpgradeManager::CheapestAffordable() const {
    int best = -1;
    for (int i = 0; i < static_cast<int>(upgrades.size()); ++i)
        if (CanAfford(i) && (best < 0 || PriceOf(i) < PriceOf(best))) best = i;
    return best;
}

void UpgradeManager::RefreshUI() {
    for (int i = 0; i < static_cast<int>(upgrades.size()); ++i) RefreshUpgrade(i);
}

void UpgradeManager::RefreshUpgrade(int upgradeNumber) {
    if (!HasSlot(upgradeNumber, "RefreshUpgrade")) return;
    const UpgradeClass& u = upgrades[static_cast<std::size_t>(upgradeNumber)];
    const int price = PriceOf(upgradeNumber);
    if (price < 0) Log::Printf("shop slot %d (%s) has no prices", upgradeNumber, u.upgradeName.c_str());
    if (u.upgradeImage) {
        // A slot without a price is never affordable, so it shows the second sprite as well.
        const std::size_t look = CanAfford(upgradeNumber) ? 0 : 1;
        if (look < u.sprites.size()) {
            u.upgradeImage->Show(u.sprites[look]);
        } else {
            Log::Printf("shop slot %d (%s) has no sprite %zu to show", upgradeNumber, u.upgradeName.c_str(),
                        look);
        }
    }
    if (u.upgradeLevelText) {
        text_ = "lvl ";
        // The label names the level the next purchase starts from: no purchases reads "lvl 1". The
        // saturating add keeps the largest count from overflowing.
        text_ += std::to_string(SaturatingAdd(PurchasesOf(upgradeNumber), 1));
        u.upgradeLevelText->SetText(text_);
    }
    if (u.upgradePriceText) {
        text_.clear();
        if (price >= 0) {
            text_ = std::to_string(price);
            text_ += '$';
        }
        // Without a price the text is empty here, which wipes an earlier price instead of leaving
        // it on the label.
        u.upgradePriceText->SetText(text_);
    }
}

void UpgradeManager::PurchaseUpgrade(int upgradeNum) {
    if (!HasSlot(upgradeNum, "PurchaseUpgrade")) return;
    // Level and price are read before anything changes, because storing the new count moves
    // PriceOf on to the next price.
    const int level = PurchasesOf(upgradeNum);
    const int price = PriceOf(upgradeNum);
    if (price < 0) {
        Log::Printf("shop slot %d has no price; nothing is bought", upgradeNum);
        return;
    }
    if (kProgress.coins.Get() < static_cast<float>(price)) return;
    LevelContext& context = LevelContext::Of(*this);
    ShootingScript* gun = context.gun.get();
    // Income is raised in the stored progress and not on the gun, so it is the one upgrade that
    // can be bought without a gun.
    if (!gun && upgradeNum != kIncome) {
        Log::Printf("shop slot %d: the level has no gun to upgrade; nothing is bought", upgradeNum);
        return;
    }
    // The effect is applied before the coins are taken, so the default case can still leave with
    // nothing paid or counted.
    switch (upgradeNum) {
        case kPower:
            gun->stats.BulletPowerUpgradeFromUI();
            break;
        case kRate:
            gun->stats.FireRateUpgradeFromUI();
            break;
        case kRange:
            gun->stats.FireRangeUpgradeFromUI();
            break;
        case kIncome:
            if (gun) gun->stats.PlayUpgradeParticle();
            kProgress.incomeFactor.Set(kProgress.incomeFactor.Get() +
                                       Tuning::Float(TuningKeys::IncomeUpgradeAmount));
            break;
        default:
            Log::Printf("shop slot %d buys nothing: only slots 0 to 3 have an upgrade", upgradeNum);
            return;
    }
    kProgress.coins.Set(kProgress.coins.Get() - static_cast<float>(price));
    Progress::SetPurchases(upgrades[static_cast<std::size_t>(upgradeNum)].upgradeName,
                           SaturatingAdd(level, 1));
    // The event carries the count from before this purchase, so the first purchase of a slot
    // reports level 0.
    PlayEvents::Purchase(upgradeNum, price, level);
    Services::Prefs().Sync();  // a flush point: the purchase is safe from a power cut
    context.sounds.Play(GameSound::Purchase);
    if (LevelFlow* flow = context.flow.get()) flow->RefreshCoinText();
    const UpgradeClass& u = upgrades[static_cast<std::size_t>(upgradeNum)];
    if (u.upgradeImage) StartRoutine(ShakeMainBar(&u.upgradeImage->object()));
    // Every slot is redrawn, not just the one bought: the coins have dropped, so another slot may
    // no longer be affordable.
    RefreshUI();
}

// The waits follow the lengths of the turns: 0.1 seconds to -5 degrees, 0.05 to 5 and 0.05 back to
// 0. The shrink therefore starts at 0.2 seconds, after the 0.15 second swell has ended, and the
// shake is over at about 0.3.
Routine UpgradeManager::ShakeMainBar(Object* mainBar) {
    co_await Wait(0.0f);
    if (!mainBar) co_return;
    Transform& bar = mainBar->transform();
    Tweens::Scale(bar, Vec3(1.1f), 0.15f);
    Tweens::LocalRotate(bar, Vec3(0, 0, -5), 0.1f);
    co_await Wait(0.1f);
    Tweens::LocalRotate(bar, Vec3(0, 0, 5), 0.05f);
    co_await Wait(0.05f);
    Tweens::LocalRotate(bar, Vec3(0.0f), 0.05f);
    co_await Wait(0.05f);
    Tweens::Scale(bar, Vec3(1.0f), 0.1f);
}

RS_REGISTER_COMPONENT(UpgradeManager) {
    type.Field("defaultUpgradePrices", &UpgradeManager::defaultUpgradePrices)
        .Field("upgrades", &UpgradeManager::upgrades)
        .Rule([](const UpgradeManager& shop, SetupReport& r) {
            r.Require(shop.upgrades.size() == UpgradeManager::kSlots, "upgrades",
                      "the shop has four slots: power, fire rate, range, income (has " +
                          std::to_string(shop.upgrades.size()) + ")");
            std::set<std::string> names;
            for (std::size_t i = 0; i < shop.upgrades.size(); ++i) {
                const UpgradeClass& u = shop.upgrades[i];
                const std::string field = "upgrades[" + std::to_string(i) + "]";
                r.Require(!u.upgradeName.empty(), field + ".upgradeName",
                          "a slot needs a name: its purchases are stored under it");
                // An empty name passes here because the check above has already reported it; for
                // the others the insert fails on a name that an earlier slot uses.
                r.Require(
                    u.upgradeName.empty() || names.insert(u.upgradeName).second, field + ".upgradeName",
                    "\"" + u.upgradeName + "\" names another slot too: they would share a purchase count");
                r.Require(u.upgradeImage != nullptr, field + ".upgradeImage", "a slot needs its bar");
                r.RequireCount(u.sprites.size(), 2, field + ".sprites");
                r.Require(u.upgradeLevelText != nullptr, field + ".upgradeLevelText",
                          "a slot shows its level");
                r.Require(u.upgradePriceText != nullptr, field + ".upgradePriceText",
                          "a slot shows its price");
                // BuyAction has no action for a slot past the fourth, so the button is looked up
                // for the first four only.
                if (i < UpgradeManager::kSlots)
                    r.Require(Button::FindIn(&shop.object(),
                                             UpgradeManager::BuyAction(static_cast<int>(i))) != nullptr,
                              field,
                              std::string("a slot needs a buy control: a Button below the shop with the "
                                          "action \"") +
                                  UpgradeManager::BuyAction(static_cast<int>(i)) + "\"");
            }
            UpgradePrices prices;
            const RecordResult read = ReadPlainRecord(shop.defaultUpgradePrices.text, prices);
            // Stops here when the document does not read, so that its lists are not reported as
            // empty on top of the real cause.
            if (!r.Require(read.ok, "defaultUpgradePrices",
                           "the shipped UpgradePrices does not read: " + read.error))
                return;
            for (int slot = 0; slot < UpgradeManager::kSlots; ++slot)
                r.Require(!prices.ForSlot(slot)->empty(), "defaultUpgradePrices",
                          std::string("each price list holds at least one price; ") +
                              UpgradePrices::NameForSlot(slot) + " has none");
        });
}

}  // namespace rs
