#pragma once
// A shipped level's finale played on its own: the level opens on fresh progress, starts, its gun
// is given cylinders, and the runner is put 12 m before the finish line at an x where nothing
// touches the screen from then on; the run goes on until the level is won.
#include <functional>

#include "game/finale/FinishManager.h"
#include "game/flow/GameManager.h"
#include "game/level/Tags.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "support/ShippedLevel.h"
#include "support/TheLevel.h"

namespace rs::test {

struct FinaleRun {
    int row = -1;     // the finale row reached (the row past the last for a full clear); -1: not won
    float coins = 0;  // coins earned from the moment the runner was put there
};

struct FinaleGun {
    int cylinders = 4;
    float bulletPower = 3.0f;
};

// `prepare` may change the level (its finale) just before the runner is put in place.
inline FinaleRun PlayFinaleFrom(int scene, float x, FinaleGun gun = {},
                                const std::function<void(Scene&)>& prepare = {}) {
    constexpr float kBeforeFinish = 12.0f;
    constexpr int kMostFrames = 60 * 120;
    FinaleRun run;
    ShippedLevel level;
    Random::InitState(1);  // every run the same, whatever ran before it in the process
    Services::Prefs().SetFloat("StartPower", gun.bulletPower);
    Services::Prefs().SetFloat("IncomeMultiplier", 1.0f);
    if (!level.Open(scene)) return run;
    GameManager* manager = TheManagerOrNull();
    PlayerMovement* runner = TheLevel().runner.get();
    if (!manager || !runner) return run;
    manager->StartGame();
    Input::SetDevelopmentKeys(true);  // G: one more cylinder
    for (int i = 1; i < gun.cylinders; ++i) {
        Input::FeedKey('G');
        level.StepSeconds(0.2);
    }
    Input::SetDevelopmentKeys(false);
    float finish = 0;
    for (const auto& o : level.scene().Objects())
        if (o->CompareTag(Tags::Finish)) finish = o->transform().Position().z;
    if (prepare) prepare(level.scene());
    const float coinsBefore = Services::Prefs().GetFloat("Coin");
    runner->transform().SetPosition({x, 0, finish - kBeforeFinish});
    for (int frame = 0; frame < kMostFrames && TheLevel().Phase() == GamePhase::Running; ++frame)
        level.Step();
    level.StepSeconds(1.0);  // prizes still in the air land
    const FinishManager* finale = TheLevel().finish.get();
    if (TheLevel().Phase() == GamePhase::Won && finale) run.row = finale->ReachedRow();
    run.coins = Services::Prefs().GetFloat("Coin") - coinsBefore;
    return run;
}

}  // namespace rs::test
