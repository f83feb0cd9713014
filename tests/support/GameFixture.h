#pragma once
// A level as the game builds it, in code: a scene list of `sceneCount` scenes, each with a game
// manager, its screens and texts. Services are in memory; the test sets stored values first.
#include <gtest/gtest.h>

#include <functional>

#include "game/flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"
#include "support/TheLevel.h"

namespace rs::test {

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    // Builds the scene list; `extra` adds objects to every scene (after the manager).
    void MakeScenes(int sceneCount, std::function<void(Scene&)> extra = {});
    // Loads scene `index` as the engine's first scene, and wakes it.
    void Open(int index);
    void Step(int frames = 1);
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / Time::kHeadlessFrame + 0.5)); }

    GameManager& gm() { return test::TheManager(); }
    PrefsStore& prefs() { return Services::Prefs(); }
    int ActiveScene() const { return engine.ActiveSceneIndex(); }

    Engine engine;
};

}  // namespace rs::test
