#pragma once
#include <string>

#include "platform/core/Object.h"

namespace rs {

class ScreenText;

// The win screen's figures: the coins this level earned (the stored "Coin" now less the balance
// when the level started), counting up as the screen comes in, and the finale row the runner
// reached: the row of the finale barrel that stopped it (FinishManager::StoppedRow), taken at the
// win. A win with no barrel stopping the runner leaves the row's line hidden. Lives on an object
// that is active all level long.
class WinSummary : public Behaviour {
  public:
    ScreenText* coinsText = nullptr;  // "+120"
    ScreenText* rowText = nullptr;    // "ROW 7"
    Object* rowLine = nullptr;        // what shows the row; hidden until a row is reported
    float countUpDelay = 1.2f;        // seconds after the win (the screen comes in after 1 s)
    float countUpTime = 0.8f;
    float coinsEarned = 0;  // set at the win
    int finaleRow = -1;     // -1 until the finale reports one

    void Awake() override;
    void Update() override;

  private:
    void ShowCoins(float shown);
    // The row of the finale barrel that stopped the runner (rows counted from 0: the run's score,
    // as the high score counts it).
    void ShowRow(int row);

    bool counted_ = false;
    float shown_ = 0;
    std::string number_, text_;
};

}  // namespace rs
