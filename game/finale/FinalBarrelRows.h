#pragma once
#include <vector>

#include "game/finale/FinalBarrelPowers.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/io/TextAsset.h"

namespace rs {

// Lays out the finale on the level's first frame: rows of three barrels from its own place
// forward, each row with its power from the barrel powers document (remote "VarilPowers", the
// shipped copy by default); hides the high score sign while no high score is stored.
class FinalBarrelRows : public Behaviour {
  public:
    float rowSpacing = 0;     // between rows, along z
    float columnSpacing = 0;  // between the barrels of a row, along x
    float rowCount = 0;
    ObjectTemplate finalObjectTemplate;
    Object* highScoreSign = nullptr;
    std::vector<int> barrelPowers;
    FinalBarrelPowers document;
    TextAsset shippedBarrelPowers;

    static constexpr int kColumns = 3;
    // More rows than a level holds: a row builder asking for more is a set-up fault.
    static constexpr float kMostRows = 100.0f;

    void Start() override;
    // Builds the rows and places the high score sign.
    void LayOutRows();

    // Rows made while the row index is below `rowCount`: the smallest whole number not below it.
    static int RowCount(float rowCount);
    // A copy of `source`, upright, in row `row` and column `column` of rows laid out forward from
    // `start` (`rowSpacing` apart, their objects `columnSpacing` apart): the place of a barrel or a
    // collectable.
    static Object* MakeInRow(Scene& scene, const ObjectTemplate& source, const Vec3& start,
                             float columnSpacing, float rowSpacing, int row, int column);
};

}  // namespace rs
