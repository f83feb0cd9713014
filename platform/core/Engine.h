#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace rs {

// One entry of the ordered scene list: the build order (scene index = position).
struct SceneEntry {
    std::string name;
    // Fills a fresh scene; returns false (and logs why) when the scene cannot be built.
    std::function<bool(Scene&)> build;
};

// The frame loop and the scene list. One engine runs at a time; behaviours reach it through the
// static SceneManager facade.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Scene list.
    void AddScene(SceneEntry entry);
    void ClearScenes();
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    const SceneEntry* SceneAt(int index) const;

    Scene* ActiveScene() const { return active_.get(); }
    int ActiveSceneIndex() const { return active_ ? active_->buildIndex() : -1; }
    // Requests a load at the end of this frame (frame step 8).
    void LoadScene(int index);
    // Loads now (start-up, tests); the old scene is destroyed whole first.
    bool LoadSceneNow(int index);
    bool HasPendingLoad() const { return pendingLoad_ >= 0; }

    // Called for every scene after it is built and before it wakes (to install modules).
    void OnSceneBuilt(std::function<void(Scene&)> hook) { sceneHooks_.push_back(std::move(hook)); }
    // Called with the index of a scene that could not be built (it is left empty), so the game
    // can move on to another one.
    void OnSceneFailed(std::function<void(int index)> hook) { failedHooks_.push_back(std::move(hook)); }
    // Called at the end of every frame, paused or not (timers of services that have no thread).
    void OnFrameEnd(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

    // One frame of dt seconds: input, first frames, fixed physics steps, per-frame, routines,
    // tweens, after-movement, scene change. Drawing is the window's business. A paused scene
    // (Scene::SetPaused) gets only the input and its modules' WhilePaused; a load still happens.
    void Frame(float dt);
    std::int64_t LoadCount() const { return loads_; }

    // What the last frame took on the processor, in seconds: the fixed physics steps, and the rest
    // of the frame (first frames, per-frame steps, routines, tweens, after-movement, a scene load).
    struct FrameTimes {
        double physics = 0;
        double logic = 0;
    };
    const FrameTimes& LastFrameTimes() const { return frameTimes_; }

  private:
    std::vector<SceneEntry> scenes_;
    std::unique_ptr<Scene> active_;
    std::vector<std::function<void(Scene&)>> sceneHooks_;
    std::vector<std::function<void(int)>> failedHooks_;
    std::vector<std::function<void()>> frameHooks_;
    Engine* previous_ = nullptr;
    double fixedAccumulator_ = 0.0;
    int pendingLoad_ = -1;
    std::int64_t loads_ = 0;
    bool topUpDue_ = false;  // spare recycled blocks after the new scene's first frame
    FrameTimes frameTimes_;
};

// What behaviours call to change scenes.
class SceneManager {
  public:
    static void LoadScene(int index);
    static int ActiveSceneIndex();
    static int SceneCount();
    static Scene* ActiveScene();
};

}  // namespace rs
