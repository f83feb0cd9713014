#pragma once
// A headless scene for tests: build objects in code, wake them, feed input, step frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace rs::test {

class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The scene under test. Objects made before Wake() wake together, as in a scene load.
    Scene& scene() { return *engine.ActiveScene(); }
    Object& Make(const std::string& name, Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }
    template <class T>
    T& MakeWith(const std::string& name, Transform* parent = nullptr) {
        return Make(name, parent).AddComponent<T>();
    }
    // Wakes everything made so far (as a finished scene load does).
    void Wake();
    // A fresh, empty scene in place of this one (for the next case of a table); objects made
    // before it go with the old scene.
    void Reload();

    // Frames at the headless 1/60 s.
    void Step(int frames = 1);
    void StepSeconds(double seconds);
    float dt() const { return Time::kHeadlessFrame; }

    // Input for the next frame.
    void PressAt(float viewportX, float viewportY = 0.5f) {
        Input::FeedPointerViewport(true, {viewportX, viewportY});
    }
    void MoveTo(float viewportX, float viewportY = 0.5f) {
        Input::FeedPointerViewport(true, {viewportX, viewportY});
    }
    void Release() { Input::FeedPointerViewport(false, Input::PointerViewport()); }
    // With the development keys on, as `--dev` turns them on.
    void PressKey(char key) {
        Input::SetDevelopmentKeys(true);
        Input::FeedKey(key);
    }

    bool LogHas(const std::string& fragment) const { return Log::Contains(fragment); }

    Engine engine;
    // Set before SetUp() runs (in a derived constructor) to build scenes for the scene list.
    std::function<void(Scene&)> build;

  private:
    bool woken_ = false;
};

}  // namespace rs::test
