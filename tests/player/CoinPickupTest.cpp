/*
 * Loads three pickups from scene text and checks that validation names the two faulty ones.
 */
#include <gtest/gtest.h>

#include "game/player/CoinPickup.h"
#include "platform/core/Scene.h"
#include "platform/io/SceneLoader.h"
#include "platform/io/SceneValidator.h"

namespace rs {
namespace {

// A pickup the runner cannot touch, or a coin that takes coins away, is a set-up fault.
TEST(CoinPickupTest, APickupNeedsATriggerOfItsOwnAndPaysZeroOrMore) {
    Scene scene("pickups", -1);
    // The objects stay asleep, so the check works on the fields as loaded.
    scene.BlockWaking();
    const LoadResult r = LoadSceneText(R"({"objects": [
        {"name": "Solid", "components": [{"type": "BoxCollider"}, {"type": "CoinPickup"}]},
        {"name": "Debt", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "CoinPickup", "coins": -5}]},
        {"name": "Coin", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "CoinPickup"}]}]})",
                                       "p.json", scene, AssetPaths::FromEnvironment());
    // Loading succeeds even with set-up faults; those are found only by the validation that
    // follows.
    ASSERT_TRUE(r.ok);
    SetupReport report;
    ValidateScene(scene, "p.json", report);
    // The whole list is compared, so Coin, which leaves its coins at the default, must add no
    // line.
    EXPECT_EQ(report.Lines(),
              (std::vector<std::string>{
                  "p.json: Solid: CoinPickup: a pickup needs a trigger collider of its own, for the runner",
                  "p.json: Debt: CoinPickup: coins: a coin pays 0 or more"}));
}

}  // namespace
}  // namespace rs
