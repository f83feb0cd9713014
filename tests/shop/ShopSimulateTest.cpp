// The shop through the runshot command: scripted taps on the start screen's slots, the stored
// progress and the gun they change, and the bot that shops before it starts a level.
#include <gtest/gtest.h>

#include <string>

#include "services/TempFolder.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;

json Simulate(const test::TempFolder& data, const std::string& args) {
    const auto r = test::RunRunshot("--data-dir " + data.path().string() + " simulate " + args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const json state = json::parse(r.output, nullptr, false);
    EXPECT_FALSE(state.is_discarded()) << r.output;
    return state;
}

std::string Script(const test::TempFolder& data, const std::string& name, const std::string& text) {
    data.Write(name, text);
    return (data / name).string();
}

TEST(ShopSimulateTest, BuyingEachSlotOnceUpgradesTheGunAtOnceAndTheNextLevelsGunWakesWithIt) {
    const test::TempFolder data;
    const std::string buys = Script(data, "buys.json", R"([
        {"t": 0.2, "tap": "buy:0"}, {"t": 0.3, "tap": "buy:1"},
        {"t": 0.4, "tap": "buy:2"}, {"t": 0.5, "tap": "buy:3"}])");
    const json s = Simulate(data, "--set-float Coin=1000 --seconds 1 --script " + buys);
    EXPECT_EQ(s["phase"], "waiting") << "the taps on the shop did not start the level";
    const json& prefs = s["prefs"];
    for (const char* key : {"PowerLevel", "RateLevel", "RangeLevel", "IncomeLevel", "RateUpgradedAmount",
                            "RangeUpgradedAmount"})
        EXPECT_EQ(prefs[key], 1) << key;
    EXPECT_EQ(prefs["Coin"], 1000 - 70 - 50 - 60 - 80) << "the shipped first prices";
    EXPECT_EQ(prefs["StartPower"], 1.5);
    EXPECT_EQ(prefs["IncomeMultiplier"], 1.1);
    EXPECT_EQ(s["coinText"], "740");
    EXPECT_EQ(s["gun"]["fireRate"], 1.02) << "a rate purchase adds 0.02 at once";
    EXPECT_EQ(s["gun"]["currentRange"], 20.25);
    EXPECT_EQ(s["gun"]["cylinders"], json::array({json::array({1.5, 1.5, 1.5, 1.5, 1.5, 1.5})}));
    EXPECT_EQ(s["shop"], json::parse(R"([
        {"name": "Power", "level": 2, "price": 135, "affordable": true},
        {"name": "Rate", "level": 2, "price": 110, "affordable": true},
        {"name": "Range", "level": 2, "price": 120, "affordable": true},
        {"name": "Income", "level": 2, "price": 150, "affordable": true}])"));

    // The next level (the N key) builds its gun from what was stored: 0.01 per rate purchase.
    const std::string next = Script(data, "next.json", R"([{"t": 0.2, "key": "N"}])");
    const json n = Simulate(data, "--dev --seconds 1 --script " + next);
    EXPECT_EQ(n["scene"], 2);
    EXPECT_EQ(n["gun"]["fireRate"], 1.01);
    EXPECT_EQ(n["gun"]["currentRange"], 20.25);
    EXPECT_EQ(n["gun"]["cylinders"][0][0], 1.5);
    EXPECT_EQ(n["shop"][0]["level"], 2);
}

TEST(ShopSimulateTest, ATapOnASlotThePlayerCannotAffordIsARefusedPurchase) {
    const test::TempFolder data;
    const std::string taps = Script(data, "taps.json", R"([
        {"t": 0.2, "tap": "buy:0"}, {"t": 0.3, "tap": "buy:1"}, {"t": 0.4, "tap": "buy:1"}])");
    const json s = Simulate(data, "--set-float Coin=55 --seconds 1 --script " + taps);
    EXPECT_EQ(s["prefs"]["Coin"], 5) << "power (70) refused, rate (50) bought, the next rate (110) refused";
    EXPECT_FALSE(s["prefs"].contains("PowerLevel"));
    EXPECT_EQ(s["prefs"]["RateLevel"], 1);
    EXPECT_EQ(s["shop"][0]["affordable"], false);
    EXPECT_EQ(s["shop"][1]["price"], 110);
}

TEST(ShopSimulateTest, TheBotBuysUpgradesBetweenLevelsAndGrowsStronger) {
    const test::TempFolder data;
    const json s = Simulate(data, "--autoplay --levels 5 --seed 3");
    ASSERT_EQ(s["levels"].size(), 5u);
    const json& prefs = s["prefs"];
    int bought = 0;
    for (const char* key : {"PowerLevel", "RateLevel", "RangeLevel", "IncomeLevel"})
        bought += prefs.value(key, 0);
    // Four start screens with coins on them (level 1 starts with none): one to three purchases each,
    // the coins of the course and of the finale's prizes.
    EXPECT_GE(bought, 4);
    EXPECT_LE(bought, 12);
    EXPECT_EQ(prefs["StartPower"], 1.0 + 0.5 * prefs.value("PowerLevel", 0));
    EXPECT_GT(s["gun"]["fireRate"].get<double>(), 1.0);
    EXPECT_GT(s["gun"]["currentRange"].get<double>(), 20.0);
    // The same run again plays the same way.
    const test::TempFolder again;
    EXPECT_EQ(Simulate(again, "--autoplay --levels 5 --seed 3")["prefs"], prefs);
}

}  // namespace
}  // namespace rs
