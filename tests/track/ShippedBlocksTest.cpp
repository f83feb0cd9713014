// The shipped levels' blocks and mini games: every level has a block zone and a mini game after
// it, each block's parts ride into the first collector ahead of them, and the parts of a block shot
// at the last moment still reach that mini game well before the runner does.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/minigame/CollectablePieceCollector.h"
#include "game/minigame/MiniGameMain.h"
#include "game/player/PlayerEnterTrigger.h"
#include "game/player/PlayerMovement.h"
#include "game/track/CollectablePosition.h"
#include "platform/core/Scene.h"
#include "support/ShippedLayouts.h"

namespace rs {
namespace {

constexpr float kRunnerSpeed = 4.0f;  // the "Speed" tuning default
constexpr float kMuzzleAhead = 1.3f;  // the gun's muzzle stands this far ahead of the runner
constexpr float kTimeToShoot = 3.0f;  // the cases must stand this long before the runner enters

TEST(ShippedBlocksTest, BlocksFeedTheMiniGameBeforeTheRunnerArrives) {
    int longest = 0;
    const std::vector<test::LevelLayout> levels = test::ShippedLevelLayouts();
    for (const test::LevelLayout& level : levels) {
        SCOPED_TRACE(level.name);
        Scene& scene = *level.scene;
        const std::vector<CollectablePosition*> blocks = scene.FindObjectsOfType<CollectablePosition>(true);
        const std::vector<MiniGameMain*> games = scene.FindObjectsOfType<MiniGameMain>(true);
        EXPECT_FALSE(blocks.empty()) << "every level has a block zone";
        EXPECT_FALSE(games.empty()) << "and a mini game";
        const GameManager* gm = scene.FindObjectOfType<GameManager>(true);
        const PlayerMovement* runner = scene.FindObjectOfType<PlayerMovement>(true);
        ASSERT_TRUE(gm && runner);
        EXPECT_GT(gm->conveyorSpeed, kRunnerSpeed) << "the pieces must overtake the runner";
        const Vec2 clamp = runner->movementList[0].clamp;
        std::vector<int> fed(games.size(), 0);
        for (const CollectablePosition* b : blocks) {
            const Vec3 p = b->transform().Position();
            longest = std::max(longest, b->collectableLength);
            if (&level == &levels.front()) {
                EXPECT_LE(b->collectableLength, 2) << "the first level teaches";
            }
            EXPECT_TRUE(p.x >= clamp.x && p.x <= clamp.y) << "the runner can stand in front of it";
            // Its parts jump 5 m ahead onto the line and ride into the first collector there.
            std::size_t into = games.size();
            float collectorZ = 0;
            for (std::size_t i = 0; i < games.size(); ++i) {
                const auto* c = games[i]->object().GetComponentInChildren<CollectablePieceCollector>();
                ASSERT_NE(c, nullptr);
                const float z = c->transform().Position().z;
                if (z > p.z + 5.0f && (into == games.size() || z < collectorZ)) {
                    into = i;
                    collectorZ = z;
                }
            }
            ASSERT_LT(into, games.size()) << "a mini game ahead of the block at z " << p.z;
            ++fed[into];
            const auto* entry = games[into]->object().GetComponentInChildren<PlayerEnterTrigger>();
            ASSERT_NE(entry, nullptr);
            const float entryZ = entry->transform().Position().z;
            EXPECT_LT(entryZ, games[into]->transform().Position().z) << "the runner enters before the cases";
            // The last shot: the muzzle at the block. Its parts fly 1 s, jump 0.5 s to 5 m ahead,
            // then ride the conveyor.
            const float piecesIn = 1.5f + (collectorZ - (p.z + 5.0f)) / gm->conveyorSpeed;
            const float runnerIn = (entryZ - (p.z - kMuzzleAhead)) / kRunnerSpeed;
            EXPECT_LT(piecesIn + kTimeToShoot, runnerIn) << "block at z " << p.z;
        }
        for (const int n : fed) EXPECT_GT(n, 0) << "a mini game without a block before it";
    }
    EXPECT_EQ(longest, 7) << "a level offers the seven-layer block of the spread shot";
}

}  // namespace
}  // namespace rs
