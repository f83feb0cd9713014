// The shipped obstacles, as a new player meets them: a runner that never steers runs into every
// obstacle of its lane, is knocked back once by each (the obstacle falls and stops blocking), and
// still finishes the level. Obstacles of the other lanes stay standing.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/GameManager.h"
#include "game/player/Obstacle.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Services.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

// The world x extent of an object's box collider.
Vec2 XSpan(const Object& o) {
    // The object must have a BoxCollider, as the pointer is used unchecked. Rotation is left out
    // of the sum.
    const auto* box = o.GetComponent<BoxCollider>();
    const Vec3 scale = o.transform().LossyScale();
    const float centre = o.transform().Position().x + box->center.x * scale.x;
    // The absolute value keeps the span in order under a mirrored scale: size 1 at scale -2 still
    // gives a half width of 1.
    const float half = 0.5f * std::abs(box->size.x * scale.x);
    return {centre - half, centre + half};
}

TEST(ShippedObstaclesTest, ARunnerThatNeverSteersIsKnockedBackOncePerObstacleAndFinishes) {
    Services::InstallInMemory();
    Engine engine;
    const int scenes = FillSceneList(engine, AssetPaths::FromEnvironment());
    ASSERT_GT(scenes, 1);
    int obstaclesMet = 0;
    // Starts at 1 because scene 0 is not one of the levels played here.
    for (int level = 1; level < scenes; ++level) {
        SCOPED_TRACE(engine.SceneAt(level)->name);
        // Fresh services for each level, so that nothing saved in one carries over to the next.
        Services::InstallInMemory();
        Services::Prefs().SetInt("LevelPref", level);
        Time::Reset();
        Input::Reset();
        ASSERT_TRUE(engine.LoadSceneNow(level));
        engine.Frame(Time::kHeadlessFrame);
        ASSERT_NE(test::TheLevel().runner.get(), nullptr);
        PlayerMovement& runner = *test::TheLevel().runner;
        const Vec2 lane = XSpan(runner.object());
        std::vector<Obstacle*> inLane, aside;
        for (Obstacle* o : engine.ActiveScene()->FindObjectsOfType<Obstacle>()) {
            // Two spans overlap when each begins before the other ends. Edges that merely touch do
            // not count: a lane of -0.4 to 0.4 leaves an obstacle from 0.4 to 1.4 aside.
            const Vec2 x = XSpan(o->object());
            (x.x < lane.y && x.y > lane.x ? inLane : aside).push_back(o);
        }
        test::TheManagerOrNull()->StartGame();
        int obstacleHops = 0, fallFrames = 0;
        std::size_t fallen = 0;
        bool wasJumping = false;
        // The cap, 240 seconds at 60 frames a second, ends the loop for a runner that gets stuck.
        for (int frame = 0; frame < 60 * 240 && test::TheLevel().Phase() != GamePhase::Won; ++frame) {
            engine.Frame(Time::kHeadlessFrame);
            std::size_t nowFallen = 0;
            for (const Obstacle* o : inLane) nowFallen += o->knockedOver;
            const bool fellNow = nowFallen > fallen;
            // Counts frames with a fall, not obstacles, so two that fall in the same frame expect
            // one hop between them.
            fallFrames += fellNow;
            // Only a hop that begins in the frame of the fall counts, so wasJumping must be
            // updated after this line.
            obstacleHops += fellNow && runner.jumping && !wasJumping;
            fallen = nowFallen;
            wasJumping = runner.jumping;
        }
        EXPECT_EQ(test::TheLevel().Phase(), GamePhase::Won) << "the level was not finished";
        EXPECT_EQ(fallen, inLane.size()) << "every obstacle of the lane was run into";
        EXPECT_EQ(obstacleHops, fallFrames) << "each fall came with a knock-back, and only one";
        for (const Obstacle* o : aside) EXPECT_FALSE(o->knockedOver) << "one of another lane fell";
        obstaclesMet += static_cast<int>(inLane.size());
    }
    // Guards against passing with empty lanes, where the checks above would hold without a single
    // contact.
    EXPECT_GT(obstaclesMet, 5) << "the shipped levels put obstacles in the middle lane";
}

}  // namespace
}  // namespace rs
