#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/finale/FinishManager.h"
#include "game/level/LevelContext.h"
#include "game/level/ObjectPooler.h"
#include "game/player/CameraRigManager.h"
#include "game/player/PlayerMovement.h"
#include "game/weapon/ShootingScript.h"
#include "platform/io/SceneValidator.h"
#include "support/GunFixture.h"

namespace rs {
namespace {

class LevelContextTest : public test::GunFixture {
  protected:
    // The lines of the level's own set-up rule (each component's rules say more).
    std::vector<std::string> LevelFaults() {
        SetupReport report;
        ValidateScene(scene(), "t.json", report);
        std::vector<std::string> lines;
        for (const std::string& line : report.Lines())
            if (line.find(": a level ") != std::string::npos) lines.push_back(line);
        return lines;
    }
};

// A level's references are its own: taken as their behaviours wake, dropped as they go, and a
// new scene starts with none (the old level's gun is not reached from the next one).
TEST_F(LevelContextTest, TheReferencesAreTakenAtWakeAndGoWithTheirObjectsAndTheirScene) {
    ShootingScript& gun = Level();
    LevelContext& level = LevelContext::Of(scene());
    EXPECT_EQ(level.gun.get(), &gun);
    EXPECT_NE(level.pool.get(), nullptr);
    EXPECT_NE(level.flow.get(), nullptr);
    EXPECT_EQ(level.runner.get(), nullptr) << "no runner was made";
    scene().Destroy(gun.object());
    EXPECT_EQ(level.gun.get(), nullptr);
    Reload();
    EXPECT_EQ(LevelContext::Of(scene()).pool.get(), nullptr);
    EXPECT_EQ(LevelContext::Of(scene()).Phase(), GamePhase::Waiting);
}

TEST_F(LevelContextTest, SpawningWithoutAPoolIsAbandonedWithALogLine) {
    Manager();
    Step();
    EXPECT_EQ(LevelContext::Of(scene()).Spawn("Bullet", Vec3(0.0f), IdentityQuat()), nullptr);
    EXPECT_TRUE(LogHas("spawn abandoned: the level has no object pool for 'Bullet'"));
}

// The level's set-up rule: one of each reference at most, and a level with a runner holds the
// gun, the pool, the camera rig and the game manager it plays with. The boot scene (a manager, the
// cameras, a pool and no runner) needs nothing more.
TEST_F(LevelContextTest, TheSetUpRuleAsksForOneOfEachAndWhatARunnerPlaysWith) {
    Manager();
    MakeWith<CameraRigManager>("Cameras");
    Pooler();
    EXPECT_TRUE(LevelFaults().empty());

    Make("Runner").AddComponent<PlayerMovement>();
    MakeWith<FinishManager>("Finish");
    MakeWith<FinishManager>("Finish2");
    const std::vector<std::string> faults = LevelFaults();
    const auto has = [&faults](const std::string& line) {
        return std::find(faults.begin(), faults.end(), line) != faults.end();
    };
    EXPECT_TRUE(has("t.json: a level with a runner needs the gun (ShootingScript)"));
    EXPECT_TRUE(has("t.json: a level holds at most one FinishManager (the finish); this one holds 2"));
    EXPECT_EQ(faults.size(), 2u) << faults.front();
}

}  // namespace
}  // namespace rs
