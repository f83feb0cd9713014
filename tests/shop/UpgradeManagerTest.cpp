// The upgrade shop on a level with a gun: prices by stored purchases, the slot's looks and texts,
// purchases that upgrade the gun and take the coins, the bar's shake and the price document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/GameSounds.h"
#include "game/shop/UpgradeManager.h"
#include "platform/io/SceneValidator.h"
#include "platform/io/SetupReport.h"
#include "platform/render/Button.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenText.h"
#include "support/GunFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

constexpr Color kBright{1, 0.5f, 0, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr const char* kNames[] = {"Power", "Rate", "Range", "Income"};
// The lists differ in length on purpose of the cases below: power has two prices to step through,
// while range has one, which is both its first and its last.
constexpr const char* kPrices =
    R"({"powerPrices": [100, 200], "ratePrices": [10, 20], "rangePrices": [30], "incomePrices": [40, 50, 60]})";

class UpgradeManagerTest : public test::GunFixture {
  protected:
    // A shop of four slots as the start screen holds it: each a bar that is its buy control, with
    // its level and price texts below it. It wakes with the level, or at once once that runs.
    UpgradeManager& Shop(const std::string& prices = kPrices) {
        Object& root = Make("Shop");
        // The root stays inactive while it is built, so the shop does not wake before its prices
        // and all four slots are in place.
        root.SetActive(false);
        auto& shop = root.AddComponent<UpgradeManager>();
        shop.defaultUpgradePrices.text = prices;
        for (int i = 0; i < UpgradeManager::kSlots; ++i) {
            Object& bar = Make(std::string(kNames[i]) + "Slot", &root.transform());
            // The action text is what ties a bar to its slot number; pressing the button buys slot
            // i through it.
            bar.AddComponent<Button>().action = UpgradeManager::BuyAction(i);
            UpgradeClass slot;
            slot.upgradeName = kNames[i];
            slot.upgradeImage = &bar.AddComponent<Image>();
            // The order matters: entry 0 is the look of a slot the player can afford, entry 1 the
            // look of one they cannot.
            slot.sprites = {Sprite{"rounded", kBright}, Sprite{"square", kGrey}};
            slot.upgradeLevelText = &Make("Level", &bar.transform()).AddComponent<ScreenText>();
            slot.upgradePriceText = &Make("Price", &bar.transform()).AddComponent<ScreenText>();
            // The slot is copied into the list, but its image and text pointers still refer to the
            // components made above.
            shop.upgrades.push_back(slot);
        }
        root.SetActive(true);
        return shop;
    }
    // The usual level (manager with a coin text, pool, gun) and the shop, woken.
    UpgradeManager& Open(float coins, const std::string& prices = kPrices) {
        // The balance is stored before the shop wakes, because waking picks each slot's look from
        // it.
        Services::Prefs().SetFloat("Coin", coins);
        test::TestGameManager& manager = Manager(false);
        manager.coinText = &Make("Coins").AddComponent<ScreenText>();
        Pooler();
        gun_ = &Gun();
        UpgradeManager& shop = Shop(prices);
        // The first frame wakes the level and the shop with it; until then the slots show no
        // prices or looks to test.
        Step();
        return shop;
    }
    static std::string LevelText(const UpgradeManager& s, int i) {
        return s.upgrades[i].upgradeLevelText->text;
    }
    static std::string PriceText(const UpgradeManager& s, int i) {
        return s.upgrades[i].upgradePriceText->text;
    }
    // Tells the look by colour and also checks that the sprite agrees, so a slot that changed just
    // one of the two fails in whichever test asks.
    static bool Bright(const UpgradeManager& s, int i) {
        const Image& image = *s.upgrades[i].upgradeImage;
        EXPECT_EQ(image.sprite, image.color == kBright ? "rounded" : "square")
            << "a look is its sprite and colour";
        return image.color == kBright;
    }
    static float Coins() { return Services::Prefs().GetFloat("Coin"); }

    ShootingScript* gun_ = nullptr;
};

TEST_F(UpgradeManagerTest, EachSlotTakesItsListAndThePriceFollowsThePurchasesWithTheLastRepeating) {
    UpgradeManager& shop = Open(250);
    // Slots by position: power, rate, range, income, whatever order the document lists them in.
    EXPECT_EQ(PriceText(shop, 1), "10$");
    EXPECT_EQ(PriceText(shop, 2), "30$");
    EXPECT_EQ(PriceText(shop, 3), "40$");
    EXPECT_EQ(LevelText(shop, 3), "lvl 1");
    // The shown level is the purchase count plus one, and the price index stops at the end of the
    // list: 0 purchases give 100, 1 gives 200, and 5 still gives 200.
    struct Case {
        int purchases;
        const char* level;
        const char* price;
    };
    for (const Case c : {Case{0, "lvl 1", "100$"}, Case{1, "lvl 2", "200$"}, Case{5, "lvl 6", "200$"}}) {
        // Writing the count straight to the store does not touch the texts; RefreshUI has to read
        // it again.
        Services::Prefs().SetInt("PowerLevel", c.purchases);
        shop.RefreshUI();
        EXPECT_EQ(LevelText(shop, 0), c.level);
        EXPECT_EQ(PriceText(shop, 0), c.price) << c.level;
    }
    // The count is 5 from the last case, so 250 coins less 200 leave 50 and the count becomes 6.
    shop.PurchaseUpgrade(0);
    EXPECT_FLOAT_EQ(Coins(), 50.0f) << "the sixth purchase costs the last price";
    EXPECT_EQ(Services::Prefs().GetInt("PowerLevel"), 6);
    EXPECT_EQ(LevelText(shop, 0), "lvl 7");
}

TEST_F(UpgradeManagerTest, APurchaseUpgradesTheGunOrTheIncomeTakesTheCoinsAndCountsIt) {
    UpgradeManager& shop = Open(1000);
    Services::Prefs().SetFloat("IncomeMultiplier", 1.0f);
    // The cases build on each other and must stay in this order: 1000 - 100 = 900, - 10 = 890, -
    // 30 = 860, - 40 = 820.
    struct Case {
        int slot;
        float coinsAfter;
        const char* countKey;
    };
    // With the service silent: power +0.5, rate +0.02, range +0.25, income +0.1.
    for (const Case c : {Case{0, 900, "PowerLevel"}, Case{1, 890, "RateLevel"}, Case{2, 860, "RangeLevel"},
                         Case{3, 820, "IncomeLevel"}}) {
        SCOPED_TRACE(c.countKey);
        // Pressing the button rather than calling the shop also covers the path from the action
        // text to the right slot.
        Button::FindByAction(scene(), UpgradeManager::BuyAction(c.slot))->Press();
        EXPECT_FLOAT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(Services::Prefs().GetInt(c.countKey), 1);
        // The sound count runs on across the cases, so after slot 2 it is 3: one sound for each
        // purchase.
        EXPECT_EQ(Services::Sound().Count(static_cast<int>(GameSound::Purchase)),
                  static_cast<std::size_t>(c.slot + 1));
        EXPECT_EQ(LevelText(shop, c.slot), "lvl 2");
        // The manager's coin label must follow the purchase at once, without a frame in between.
        EXPECT_EQ(test::TheManagerOrNull()->coinText->text, std::to_string(static_cast<int>(c.coinsAfter)));
    }
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("StartPower"), 1.5f);
    // A power purchase reaches the bullets already loaded, 1.0 + 0.5, and not just the stored
    // starting power.
    for (const Object* b : gun_->cylinders.loaded[0]->bulletsInside) EXPECT_FLOAT_EQ(PowerOf(b), 1.5f);
    EXPECT_NEAR(gun_->stats.fireRate, 1.02f, 1e-6f);
    EXPECT_EQ(Services::Prefs().GetInt("RateUpgradedAmount"), 1);
    EXPECT_FLOAT_EQ(gun_->stats.currentRange, 20.25f);
    EXPECT_EQ(Services::Prefs().GetInt("RangeUpgradedAmount"), 1);
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("IncomeMultiplier"), 1.1f);
}

TEST_F(UpgradeManagerTest, TooFewCoinsRefuseThePurchaseAndTheBalanceCanReachExactlyZero) {
    UpgradeManager& shop = Open(99.5f);
    EXPECT_FALSE(Bright(shop, 0)) << "99.5 coins do not pay 100";
    EXPECT_TRUE(Bright(shop, 1));
    shop.PurchaseUpgrade(0);
    Step(30);
    EXPECT_FLOAT_EQ(Coins(), 99.5f);
    EXPECT_EQ(Services::Prefs().GetInt("PowerLevel"), 0);
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("StartPower"), 1.0f);
    EXPECT_EQ(shop.upgrades[0].upgradeImage->transform().LocalScale(), Vec3(1.0f)) << "no shake";
    EXPECT_EQ(Services::Sound().Count(static_cast<int>(GameSound::Purchase)), 0u) << "and no till";

    // Exactly the income price: a balance equal to the price is enough, and 40 - 40 leaves zero.
    Services::Prefs().SetFloat("Coin", 40);
    shop.PurchaseUpgrade(3);
    EXPECT_EQ(Coins(), 0.0f);
    for (int i = 0; i < UpgradeManager::kSlots; ++i) EXPECT_FALSE(Bright(shop, i)) << "slot " << i;
    // Even the cheapest price, 10, is refused at zero, and the refusal leaves the purchase count
    // alone.
    shop.PurchaseUpgrade(1);
    EXPECT_EQ(Coins(), 0.0f) << "never below zero";
    EXPECT_EQ(Services::Prefs().GetInt("RateLevel"), 0);
}

TEST_F(UpgradeManagerTest, TheLooksChangeOnlyWhenTheShopWakesAndAfterAPurchase) {
    // 15 coins cover the first rate price of 10 but not the range price of 30.
    UpgradeManager& shop = Open(15);
    EXPECT_TRUE(Bright(shop, 1));
    EXPECT_FALSE(Bright(shop, 2));
    // The store changes behind the shop's back, and the ten frames that follow show that the shop
    // does not poll the balance.
    Services::Prefs().SetFloat("Coin", 75);  // coins earned in the level
    Step(10);
    EXPECT_FALSE(Bright(shop, 2)) << "the range slot still looks unaffordable";
    shop.PurchaseUpgrade(1);  // 65 left: range (30) and income (40) now look affordable
    EXPECT_TRUE(Bright(shop, 2));
    EXPECT_TRUE(Bright(shop, 3));
    EXPECT_TRUE(Bright(shop, 1)) << "the next rate purchase costs 20";
}

TEST_F(UpgradeManagerTest, TheBarSwellsWobblesAndSettlesAtUnitScaleAndNoRotation) {
    UpgradeManager& shop = Open(500);
    Transform& bar = shop.upgrades[2].upgradeImage->transform();
    // An odd starting scale tells a bar that settles at 1 from one that returns to where it began.
    bar.SetLocalScale(Vec3(0.7f));  // whatever it had before
    shop.PurchaseUpgrade(2);
    EXPECT_EQ(bar.LocalScale(), Vec3(0.7f)) << "it starts on the next frame";
    // Frame by frame (1/60 s): the routine starts its tweens on the next frame, then waits 0.1 s,
    // 0.05 s and 0.05 s between the turns.
    const auto zAfter = [&](int frames) {
        // Each call moves the game on, so the checks below look at frames 6, 9, 12 and 22 after
        // the purchase.
        Step(frames);
        const float z = bar.LocalEulerAngles().z;
        // Euler angles can come back as 0 to 360, so a turn of -5 may read as 355; this maps it
        // back to -5.
        return z > 180.0f ? z - 360.0f : z;
    };
    EXPECT_NEAR(zAfter(6), -5.0f, 0.3f);
    EXPECT_GT(bar.LocalScale().x, 1.0f);
    EXPECT_NEAR(zAfter(3), 5.0f, 0.3f);
    EXPECT_NEAR(zAfter(3), 0.0f, 0.3f);
    EXPECT_NEAR(bar.LocalScale().x, 1.1f, 1e-3f) << "swollen";
    // Frame 22 is well past the last turn, so the tolerance here is far tighter than for the
    // angles caught along the way.
    EXPECT_NEAR(zAfter(10), 0.0f, 1e-3f);
    EXPECT_NEAR(bar.LocalScale().x, 1.0f, 1e-4f) << "unit scale, not the 0.7 it had";
}

TEST_F(UpgradeManagerTest, WakingSetsAFreshIncomeFactorAndLeavesABoughtOneAlone) {
    Open(0);
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("IncomeMultiplier"), 1.0f);
    // Stands for three income purchases, 1.0 + 3 * 0.1. A shop that reset the factor on waking
    // would wipe them out.
    Services::Prefs().SetFloat("IncomeMultiplier", 1.3f);
    // The level is already running, so this shop wakes inside the call and needs no Step.
    Shop();  // the next level's shop
    EXPECT_FLOAT_EQ(Services::Prefs().GetFloat("IncomeMultiplier"), 1.3f);
}

TEST_F(UpgradeManagerTest, TheTunedDocumentReplacesTheShippedOneAndABrokenOneFallsBackWithALogLine) {
    // Gets the level running, so that each shop made in the loop wakes at once and reads the
    // tuning set just before it.
    Open(0);
    struct Case {
        const char* tuned;
        const char* powerPrice;
        const char* incomePrice;
        const char* log;
    };
    // A complete document replaces all the lists. One cut off in the middle is dropped whole, so
    // both prices are the shipped ones. One that lacks a list keeps its own 7 for power and
    // borrows just the income prices, 40.
    for (const Case c : {
             Case{R"({"powerPrices": [7], "ratePrices": [8], "rangePrices": [9], "incomePrices": [5]})", "7$",
                  "5$", nullptr},
             Case{R"({"powerPrices": [7, 8)", "100$", "40$", "UpgradePrices from tuning unreadable"},
             Case{R"({"powerPrices": [7], "ratePrices": [8], "rangePrices": [9]})", "7$", "40$",
                  "UpgradePrices from tuning has no incomePrices; using the shipped ones"},
         }) {
        SCOPED_TRACE(c.tuned);
        // The tuning has to be set before the shop is made, since the shop takes its prices as it
        // wakes.
        Tuning().Set("UpgradePrices", c.tuned);
        const UpgradeManager& shop = Shop();
        EXPECT_EQ(PriceText(shop, 0), c.powerPrice);
        EXPECT_EQ(PriceText(shop, 3), c.incomePrice);
        if (c.log) {
            EXPECT_TRUE(LogHas(c.log)) << c.log;
        }
    }
}

TEST_F(UpgradeManagerTest, ABadSlotNumberOrAMissingGunOrPriceBuysNothing) {
    // Stored before the shop opens, so the bad count is met on waking. It is treated as 0, which
    // gives "lvl 1" and the first price.
    Services::Prefs().SetInt("RangeLevel", -3);  // a damaged count
    UpgradeManager& shop = Open(1000, R"({"powerPrices": [10], "ratePrices": [10], "rangePrices": [10]})");
    // Numbers past either end of the slot list are logged and ignored instead of being used as an
    // index.
    shop.PurchaseUpgrade(7);
    shop.RefreshUpgrade(-1);
    EXPECT_TRUE(LogHas("PurchaseUpgrade: the shop has no slot 7"));
    EXPECT_TRUE(LogHas("RefreshUpgrade: the shop has no slot -1"));
    EXPECT_TRUE(LogHas("stored RangeLevel is -3; counted as no purchases"));
    EXPECT_EQ(LevelText(shop, 2), "lvl 1");
    EXPECT_EQ(PriceText(shop, 2), "10$");
    EXPECT_EQ(PriceText(shop, 3), "") << "the shipped copy has no income prices either";
    EXPECT_FALSE(Bright(shop, 3));
    // The slot has no price at all, which must not be taken for a price of zero: 1000 coins buy
    // nothing here.
    shop.PurchaseUpgrade(3);
    EXPECT_TRUE(LogHas("shop slot 3 has no price; nothing is bought"));
    // Takes the gun out of the level's record, so the shop finds none although it was there when
    // the shop woke.
    test::TheLevel().gun.Leave(*test::TheLevel().gun);
    shop.PurchaseUpgrade(1);
    EXPECT_TRUE(LogHas("the level has no gun to upgrade"));
    // The refusal for the missing gun must come before the coins are taken or the purchase
    // counted; otherwise the player would pay 10 for nothing.
    EXPECT_FLOAT_EQ(Coins(), 1000.0f);
    EXPECT_EQ(Services::Prefs().GetInt("RateLevel"), 0);
}

TEST_F(UpgradeManagerTest, ValidationNamesAShopThatIsNotSetUpRight) {
    // The empty rate list is the first of four separate faults; the edits below add a missing
    // sprite, a repeated name and a missing slot.
    UpgradeManager& shop =
        Shop(R"({"powerPrices": [10], "ratePrices": [], "rangePrices": [10], "incomePrices": [1]})");
    shop.upgrades[1].sprites.pop_back();
    shop.upgrades[2].upgradeName = "Power";
    // Drops the income slot last, after the edits to slots 1 and 2, which keep their numbers in
    // the expected lines.
    shop.upgrades.pop_back();
    SetupReport report;
    ValidateScene(scene(), "start.json", report);
    EXPECT_EQ(
        report.Lines(),
        (std::vector<std::string>{
            "start.json: Shop: UpgradeManager: upgrades: the shop has four slots: power, fire rate, range, "
            "income (has 3)",
            "start.json: Shop: UpgradeManager: upgrades[1].sprites: needs at least 2 entries, has 1",
            "start.json: Shop: UpgradeManager: upgrades[2].upgradeName: \"Power\" names another slot too: "
            "they would share a purchase count",
            "start.json: Shop: UpgradeManager: defaultUpgradePrices: each price list holds at least one "
            "price; ratePrices has none"}));
    // Slot 0 now has a button whose action is not its own buy action. The earlier faults remain,
    // so the slot count still comes first and this complaint is expected second.
    shop.upgrades[0].upgradeImage->object().GetComponent<Button>()->action = "buy:9";
    // A new report, so that the first run's four lines do not mix with this run's and shift the
    // index checked below.
    SetupReport second;
    ValidateScene(scene(), "start.json", second);
    ASSERT_FALSE(second.Lines().empty());
    EXPECT_NE(second.Lines()[1].find("upgrades[0]: a slot needs a buy control"), std::string::npos)
        << second.Lines()[1];
}

}  // namespace
}  // namespace rs
