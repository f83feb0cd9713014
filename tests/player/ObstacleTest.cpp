// An obstacle knocks the runner back once and is knocked over by it: whichever of the two hears of
// the contact first, the runner hops, and the fallen obstacle stops nothing afterwards.
#include <gtest/gtest.h>

#include "game/player/Obstacle.h"
#include "game/player/PlayerMovement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class ObstacleTest : public test::GameFixture {
  protected:
    // The obstacle at z 3 in the runner's lane, made before or after the runner (the one made
    // first is told of the contact first).
    void OpenLevel(bool obstacleFirst) {
        MakeScenes(2, [obstacleFirst](Scene& s) {
            auto obstacle = [&s] {
                Object& o = s.CreateObject("Obstacle");
                o.SetTag("Engel");
                o.transform().SetPosition({0, 0, 3});
                auto& box = o.AddComponent<BoxCollider>();
                box.isTrigger = true;
                box.size = {1.6f, 1.2f, 0.5f};
                box.center = {0, 0.6f, 0};
                Object& barrier = s.CreateObject("Barrier", &o.transform());
                o.AddComponent<Obstacle>().barrier = &barrier.transform();
            };
            if (obstacleFirst) obstacle();
            Object& runner = s.CreateObject("Runner");
            runner.SetTag("Player");
            auto& body = runner.AddComponent<Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            runner.AddComponent<BoxCollider>().size = {0.9f, 1.9f, 0.9f};
            runner.AddComponent<PlayerMovement>().movementList.push_back({"Run", 5, 4, {-2.2f, 2.2f}});
            if (!obstacleFirst) obstacle();
        });
        const int last = engine.SceneCount() - 1;  // this run's scene
        prefs().SetInt("LevelPref", last);
        Open(last);
        Step();
        gm().StartGame();
    }
};

TEST_F(ObstacleTest, TheRunnerHopsOnceAndRunsOnPastTheFallenObstacle) {
    for (const bool obstacleFirst : {false, true}) {
        SCOPED_TRACE(obstacleFirst ? "the obstacle is told first" : "the runner is told first");
        OpenLevel(obstacleFirst);
        PlayerMovement& runner = *test::TheLevel().runner;
        auto& obstacle = *engine.ActiveScene()->FindObjectOfType<Obstacle>();
        int hops = 0;
        bool was = false;
        float furthestBack = 1e9f;
        for (int i = 0; i < 60 * 4; ++i) {
            Step();
            hops += runner.jumping && !was;
            was = runner.jumping;
            if (hops == 1 && runner.jumping)
                furthestBack = std::min(furthestBack, runner.transform().Position().z);
        }
        EXPECT_EQ(hops, 1);
        EXPECT_TRUE(obstacle.knockedOver);
        EXPECT_FALSE(obstacle.object().GetComponent<Collider>()->enabled()) << "it blocks nothing now";
        EXPECT_LT(furthestBack, 1.0f) << "knocked back about 3 m from the obstacle";
        EXPECT_GT(runner.transform().Position().z, 5.0f) << "and then past it";
        EXPECT_NEAR(obstacle.transform().LocalScale().x, 0.0f, 1e-4f) << "it sank away";
    }
}

}  // namespace
}  // namespace rs
