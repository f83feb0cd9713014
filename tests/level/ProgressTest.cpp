#include <gtest/gtest.h>

#include "game/level/Progress.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

// The stored keys are the format of a player's progress file: a key renamed in code would lose what
// every player has stored under the old one. Values written as earlier versions wrote them are read
// back by the typed members, and what the members write lands under the same keys.
TEST(ProgressTest, TheTypedMembersReadAndWriteTheStoredKeysOfThePlayersProgress) {
    Services::InstallInMemory();
    PrefsStore& store = Services::Prefs();
    const struct {
        const StoredInt& member;
        const char* key;
    } ints[] = {
        {kProgress.level, "Level"},
        {kProgress.levelScene, "LevelPref"},
        {kProgress.levelsFinished, "LevelsFinished"},
        {kProgress.randomizedLevels, "RandomizedLevels"},
        {kProgress.lastRandomScene, "OldRandomLevel"},
        {kProgress.rateUpgrades, "RateUpgradedAmount"},
        {kProgress.rangeUpgrades, "RangeUpgradedAmount"},
        {kProgress.highScore, "HighScore"},
        {kProgress.soundOff, "SoundOff"},
        {kProgress.vibrationOff, "VibrationOff"},
    };
    int value = 3;
    for (const auto& c : ints) {
        store.SetInt(c.key, ++value);
        EXPECT_EQ(c.member.Get(), value) << c.key;
        c.member.Set(value + 100);
        EXPECT_EQ(store.GetInt(c.key), value + 100) << c.key;
    }
    const struct {
        const StoredFloat& member;
        const char* key;
    } floats[] = {{kProgress.coins, "Coin"},
                  {kProgress.incomeFactor, "IncomeMultiplier"},
                  {kProgress.bulletPower, "StartPower"},
                  {kProgress.firePower, "FirePower"}};
    for (const auto& c : floats) {
        store.SetFloat(c.key, 2.5f);
        EXPECT_EQ(c.member.Get(), 2.5f) << c.key;
        c.member.Set(7.25f);
        EXPECT_EQ(store.GetFloat(c.key), 7.25f) << c.key;
    }
    store.SetInt("PowerLevel", 4);
    EXPECT_EQ(Progress::Purchases("Power"), 4) << "a shop slot's purchases: its name, then \"Level\"";
    Progress::SetPurchases("Rate", 2);
    EXPECT_EQ(store.GetInt("RateLevel"), 2);
    // A fresh install takes its starting value once; a stored value is left as it is.
    kProgress.incomeFactor.Set(0.0f);
    kProgress.incomeFactor.ReplaceZero(1.0f);
    kProgress.incomeFactor.ReplaceZero(5.0f);
    EXPECT_EQ(kProgress.incomeFactor.Get(), 1.0f);
    Services::InstallInMemory();
}

}  // namespace
}  // namespace rs
