#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace rs {

// The high score of the finale: the highest barrel row a run has stopped at, one stored number for
// the whole game; a run that breaks every row counts as the row past the last. At the start of a
// level its sign stands beside the row of the stored high score (past the last row when the best
// lies beyond this level's rows); a run that reaches a higher row stores it and the sign pops up
// beside that row.
class FinishManager : public Behaviour {
  public:
    Object* highScoreSign = nullptr;
    // The finale barrels in row order, three per row, column 0 first (filled by the row builder).
    std::vector<Object*> barrels;
    // Between rows, along z (set by the row builder): how far past the last row a best beyond it stands.
    float rowSpacing = 0;

    void Awake() override;
    void OnDestroy() override;

    // Places the sign beside the row of the stored high score; hides it while none is stored.
    void PlaceHighScoreSign();
    // Records that the runner reached row `row`: stored (and marked) when above the stored one.
    void CheckHighScore(int row);

    // The level is won: a runner that no barrel stopped and that stands past the last row has
    // broken every row, which counts as the row past the last (the number of rows).
    void LevelWon();

    // The row of the finale barrel that stopped the runner, or -1 while none has.
    int StoppedRow() const;
    // The run's row: the one that stopped the runner, the number of rows after a full clear, or -1.
    int ReachedRow() const;
    // The number of rows laid out.
    int RowCount() const;

  private:
    // The first barrel of `barrels` in row `row`, or nullptr.
    Object* FirstOfRow(int row) const;
    // Where the sign marks row `row`: its barrels' z, or a row past the last one for a row beyond
    // them. False when there are no rows.
    bool MarkOf(int row, float& z) const;
    void PopSignAt(float z, Vec3 scale);

    bool clearedAll_ = false;
};

}  // namespace rs
