// The shipped finales are fair to where the runner stands: a runner held at any x as the finale
// begins (with a gun of four cylinders of power 3) ends at most one row below the best place, on
// every shipped level. (A runner between two columns used to stop at row 0: its bullets passed
// between two barrels while its body touched the front one.) And the final collectables pay for
// being shot down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/finale/FinalCollectable.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "support/FinaleRun.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

// The runner is held at each x across the track, in steps.
constexpr float kFirstX = -2.2f, kLastX = 2.2f, kStepX = 0.1f;

class FinaleFairnessTest : public testing::TestWithParam<int> {};

TEST_P(FinaleFairnessTest, NoPlaceAcrossTheTrackEndsMoreThanOneRowBelowTheBest) {
    const int scene = GetParam();
    std::vector<std::pair<float, int>> rows;
    for (int i = 0;; ++i) {
        const float x = kFirstX + kStepX * static_cast<float>(i);
        if (x > kLastX + 1e-3f) break;
        rows.push_back({x, test::PlayFinaleFrom(scene, x).row});
        ASSERT_GE(rows.back().second, 0) << "the level is won from x " << x;
    }
    int best = 0;
    for (const auto& [x, row] : rows) best = std::max(best, row);
    EXPECT_GE(best, 2) << "a gun that goes some way, so that a row lost shows";
    for (const auto& [x, row] : rows)
        EXPECT_GE(row, best - 1) << "held at x " << x << " (best row " << best << ")";
}

// The bot, on every shipped level, with a gun that only grows stronger from run to run (more fire
// rate bought): it stops at the same row or a higher one each time, never lower. (With a strong gun
// the bot used to leave a column it cleared for another that would spare more, or that it thought
// was all that stood ahead, and its body met a barrel on the way across.)
class StrongerGunTest : public testing::TestWithParam<int> {};

TEST_P(StrongerGunTest, AStrongerGunNeverStopsTheBotLower) {
    const int scene = GetParam();
    int before = -1, beforeRate = 0;
    for (const int rate : {0, 10, 20, 40, 80}) {
        const auto data = test::FreshDataDir("stronger");
        const nlohmann::json s = test::RunForState(
            data,
            "simulate --autoplay --seed 1 --set-float Coin=0 --set-float StartPower=5 --set-int "
            "RangeUpgradedAmount=20 --set-int Level=12 --set-int LevelPref=" +
                std::to_string(scene) + " --set-int RateUpgradedAmount=" + std::to_string(rate));
        ASSERT_EQ(s["phase"], "won") << "rate bought " << rate;
        const int row = s["finale"]["stoppedRow"].get<int>();
        EXPECT_GE(row, before) << rate << " rate purchases against " << beforeRate;
        before = std::max(before, row);
        beforeRate = rate;
    }
}

// Level 6's collectables, shot down, pay more than the same run through collectables that no
// gun can break (whose coins used to be taken all the same by running into them).
TEST(FinaleCollectablesTest, ShootingThemDownPaysMoreThanRunningThroughThem) {
    constexpr int kLevel6 = 6;
    const test::FinaleRun shot = test::PlayFinaleFrom(kLevel6, 0.0f);
    const test::FinaleRun whole = test::PlayFinaleFrom(kLevel6, 0.0f, {}, [](Scene& scene) {
        for (FinalCollectable* gem : scene.FindObjectsOfType<FinalCollectable>()) {
            gem->power = 1e6f;
            gem->SetPower();
        }
    });
    ASSERT_GE(shot.row, 0);
    ASSERT_GE(whole.row, 0);
    EXPECT_GE(shot.coins, whole.coins + 30.0f) << "at least one collectable's three coins";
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
INSTANTIATE_TEST_SUITE_P(ShippedLevels, StrongerGunTest, testing::ValuesIn(ShippedLevelScenes()),
                         [](const testing::TestParamInfo<int>& param) {
                             return "level" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace rs
