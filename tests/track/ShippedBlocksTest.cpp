// The shipped levels' blocks and mini games: where they stand, how many layers, and whether the
// parts of a block shot at the last moment still reach the mini game well before the runner does.
#include <gtest/gtest.h>

#include <map>

#include "game/flow/GameManager.h"
#include "game/minigame/CollectablePieceCollector.h"
#include "game/minigame/MiniGameMain.h"
#include "game/player/PlayerEnterTrigger.h"
#include "game/player/PlayerMovement.h"
#include "game/track/CollectablePosition.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneLoader.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

constexpr float kRunnerSpeed = 4.0f;  // the "Speed" tuning default
constexpr float kMuzzleAhead = 1.3f;  // the gun's muzzle stands this far ahead of the runner
constexpr float kTimeToShoot = 3.0f;  // the cases must stand this long before the runner enters

TEST(ShippedBlocksTest, BlocksFeedTheMiniGameBeforeTheRunnerArrives) {
    Services::InstallInMemory();
    const AssetPaths paths = AssetPaths::FromEnvironment();
    // Layers of each level's blocks, in order: level 1 teaches with a small one, levels 5 and 7
    // offer the seven-layer block of the spread shot.
    const std::map<std::string, std::vector<int>> expected = {
        {"level1", {2}}, {"level2", {}},     {"level3", {3, 4}}, {"level4", {}},
        {"level5", {7}}, {"level6", {3, 5}}, {"level7", {4, 7}}};
    for (const auto& [name, layers] : expected) {
        SCOPED_TRACE(name);
        Scene scene(name, -1);
        scene.BlockWaking();
        const LoadResult r = LoadSceneFile(paths.SceneFile(name), scene, paths);
        ASSERT_TRUE(r.ok) << r.errors.front();
        const std::vector<CollectablePosition*> blocks = scene.FindObjectsOfType<CollectablePosition>(true);
        std::vector<int> found;
        for (const CollectablePosition* b : blocks) found.push_back(b->collectableLength);
        EXPECT_EQ(found, layers);
        const MiniGameMain* mg = scene.FindObjectOfType<MiniGameMain>(true);
        EXPECT_EQ(mg != nullptr, !layers.empty()) << "a mini game wherever there are blocks";
        if (!mg) continue;

        const GameManager* gm = scene.FindObjectOfType<GameManager>(true);
        const PlayerMovement* runner = scene.FindObjectOfType<PlayerMovement>(true);
        const auto* collector = scene.FindObjectOfType<CollectablePieceCollector>(true);
        const auto* entry = scene.FindObjectOfType<PlayerEnterTrigger>(true);
        ASSERT_TRUE(gm && runner && collector && entry);
        const Vec2 clamp = runner->_movementList[0].clamp;
        const float collectorZ = collector->transform().Position().z;
        const float entryZ = entry->transform().Position().z;
        EXPECT_GT(gm->conveyorSpeed, kRunnerSpeed) << "the pieces must overtake the runner";
        for (const CollectablePosition* b : blocks) {
            const Vec3 p = b->transform().Position();
            EXPECT_TRUE(p.x >= clamp.x && p.x <= clamp.y) << "the runner can stand in front of it";
            // The last shot: the muzzle at the block. Its parts fly 1 s, jump 0.5 s to 5 m ahead,
            // then ride the conveyor.
            const float piecesIn = 1.5f + (collectorZ - (p.z + 5.0f)) / gm->conveyorSpeed;
            const float runnerIn = (entryZ - (p.z - kMuzzleAhead)) / kRunnerSpeed;
            EXPECT_LT(piecesIn + kTimeToShoot, runnerIn) << "block at z " << p.z;
        }
        EXPECT_LT(entryZ, mg->transform().Position().z) << "the runner enters before it reaches the cases";
    }
}

}  // namespace
}  // namespace rs
