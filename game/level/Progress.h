#pragma once
// The player's progress as the game stores it between runs: one typed member per stored key, each
// read from the progress store at the moment it is asked (nothing is kept between scenes). A key
// never written reads 0. The keys are the progress store's format: they never change.
#include <string>
#include <string_view>

namespace rs {

// One stored number (int or float) under its key.
template <class T>
class Stored {
  public:
    constexpr explicit Stored(std::string_view key) : key_(key) {}
    std::string_view Key() const { return key_; }
    T Get() const;
    void Set(T value) const;
    // A key that reads 0 (never written: a fresh install) takes `value`.
    void ReplaceZero(T value) const {
        if (Get() == T{}) Set(value);
    }

  private:
    std::string_view key_;
};
template <>
int Stored<int>::Get() const;
template <>
void Stored<int>::Set(int value) const;
template <>
float Stored<float>::Get() const;
template <>
void Stored<float>::Set(float value) const;
using StoredInt = Stored<int>;
using StoredFloat = Stored<float>;

struct Progress {
    StoredInt level{"Level"};                        // the level number shown; 1 once a level has woken
    StoredInt levelScene{"LevelPref"};               // the scene index of the level to play; 1 at first
    StoredInt levelsFinished{"LevelsFinished"};      // non-zero once the last scene has been played
    StoredInt randomizedLevels{"RandomizedLevels"};  // 1 once a level was drawn at random
    StoredInt lastRandomScene{"OldRandomLevel"};     // the scene the random order drew last
    StoredFloat coins{"Coin"};                       // the coin balance
    StoredFloat incomeFactor{"IncomeMultiplier"};    // multiplies every coin reward; 1 once the shop woke
    StoredFloat bulletPower{"StartPower"};           // the gun's bullet power; 1 once a gun woke
    StoredInt rateUpgrades{"RateUpgradedAmount"};    // fire-rate purchases made
    StoredInt rangeUpgrades{"RangeUpgradedAmount"};  // range purchases made
    StoredFloat firePower{"FirePower"};              // the gun's power stat after its last power purchase
    StoredInt highScore{"HighScore"};                // the highest finale row a run stopped at
    StoredInt soundOff{"SoundOff"};                  // 1 while the player has the sound off
    StoredInt vibrationOff{"VibrationOff"};          // 1 while the player has vibration off

    // Purchases of a shop slot, kept under its designer-set name followed by "Level".
    static std::string PurchasesKey(std::string_view upgradeName);
    static int Purchases(std::string_view upgradeName);
    static void SetPurchases(std::string_view upgradeName, int count);
};

// The progress, for code that stands outside a level (the level context holds the same).
inline constexpr Progress kProgress{};

}  // namespace rs
