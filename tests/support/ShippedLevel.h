#pragma once
// A shipped level as the game runs it, in the test's own process: the scene list from the assets,
// the services in memory (set stored values before opening), frames at the headless 1/60 s.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/services/Services.h"

namespace rs::test {

class ShippedLevel {
  public:
    // Fresh in-memory services; the test then sets stored values and calls Open.
    ShippedLevel() {
        Services::InstallInMemory();
        Time::Reset();
        Input::Reset();
        Input::SetScreenSize({1080, 1920});
    }
    // Opens scene `index` of the shipped list as the stored level and runs its first frame.
    bool Open(int index) {
        if (FillSceneList(engine, AssetPaths::FromEnvironment()) <= index) return false;
        Services::Prefs().SetInt("LevelPref", index);
        if (!engine.LoadSceneNow(index)) return false;
        Step();
        return engine.ActiveSceneIndex() == index;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(Time::kHeadlessFrame);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / Time::kHeadlessFrame + 0.5)); }
    Scene& scene() { return *engine.ActiveScene(); }

    Engine engine;
};

}  // namespace rs::test
