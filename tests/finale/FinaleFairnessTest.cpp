// The shipped finales are fair to where the runner stands: a runner held at any x as the finale
// begins ends at most one row below the best place, on every shipped level. (A runner between two
// columns used to stop at row 0: its bullets passed between two barrels while its body touched
// the front one.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/finale/FinishManager.h"
#include "game/flow/GameManager.h"
#include "game/level/Tags.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Input.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "support/ShippedLevel.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

// The gun every run brings to the finale: four cylinders of bullets of power 3, at the base rate.
constexpr int kCylinders = 4;
constexpr float kBulletPower = 3.0f;
// Where the runner is put and held: this far before the finish line, at each x across the track.
constexpr float kBeforeFinish = 12.0f;
constexpr float kFirstX = -2.2f, kLastX = 2.2f, kStepX = 0.1f;

// The finale row a runner put at `x`, 12 m before the finish line, reaches when nothing touches the
// screen from then on (the row past the last for a full clear; -1 when the level was not won).
int RowFrom(int scene, float x) {
    test::ShippedLevel level;
    Services::Prefs().SetFloat("StartPower", kBulletPower);
    if (!level.Open(scene)) return -2;
    GameManager* manager = test::TheManagerOrNull();
    if (!manager) return -2;
    manager->StartGame();
    for (int i = 1; i < kCylinders; ++i) {
        Input::FeedKey('G');
        level.StepSeconds(0.2);
    }
    float finish = 0;
    for (const auto& o : level.scene().Objects())
        if (o->CompareTag(Tags::Finish)) finish = o->transform().Position().z;
    PlayerMovement* runner = test::TheLevel().runner.get();
    if (!runner) return -2;
    runner->transform().SetPosition({x, 0, finish - kBeforeFinish});
    for (int frame = 0; frame < 60 * 120 && test::TheLevel().Phase() == GamePhase::Running; ++frame)
        level.Step();
    const FinishManager* finish_ = test::TheLevel().finish.get();
    return test::TheLevel().Phase() == GamePhase::Won && finish_ ? finish_->ReachedRow() : -1;
}

class FinaleFairnessTest : public testing::TestWithParam<int> {};

TEST_P(FinaleFairnessTest, NoPlaceAcrossTheTrackEndsMoreThanOneRowBelowTheBest) {
    const int scene = GetParam();
    std::vector<std::pair<float, int>> rows;
    for (int i = 0;; ++i) {
        const float x = kFirstX + kStepX * static_cast<float>(i);
        if (x > kLastX + 1e-3f) break;
        rows.push_back({x, RowFrom(scene, x)});
        ASSERT_GE(rows.back().second, 0) << "the level is won from x " << x;
    }
    int best = 0;
    for (const auto& [x, row] : rows) best = std::max(best, row);
    EXPECT_GE(best, 2) << "a gun that goes some way, so that a row lost shows";
    for (const auto& [x, row] : rows) EXPECT_GE(row, best - 1) << "held at x " << x << " (best row " << best << ")";
}

std::vector<int> ShippedLevelScenes() {
    std::vector<std::string> errors;
    const std::size_t scenes = ReadSceneList(AssetPaths::FromEnvironment(), errors).size();
    std::vector<int> levels;
    for (std::size_t i = 1; i < scenes; ++i) levels.push_back(static_cast<int>(i));  // 0 is the boot scene
    return levels;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FinaleFairnessTest, testing::ValuesIn(ShippedLevelScenes()),
                         [](const testing::TestParamInfo<int>& param) {
                             return "level" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace rs
