#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace rs {

// The high score of the finale: the highest barrel row a run has stopped at, one stored number for
// the whole game. At the start of a level its sign stands beside the row of the stored high score;
// a run that stops at a higher row stores it and the sign pops up beside that row.
class FinishManager : public Behaviour {
  public:
    Object* highScoreSign = nullptr;
    // The finale barrels in row order, three per row, column 0 first (filled by the row builder).
    std::vector<Object*> barrels;

    void Awake() override;
    void OnDestroy() override;

    // Places the sign beside the row of the stored high score; hides it while none is stored.
    void PlaceHighScoreSign();
    // Records that the runner reached row `row`: stored (and marked) when above the stored one.
    void CheckHighScore(int row);

    // The row of the finale barrel that stopped the runner, or -1 while none has.
    int StoppedRow() const;

  private:
    // The first barrel of `barrels` in row `row`, or nullptr.
    Object* FirstOfRow(int row) const;
};

}  // namespace rs
