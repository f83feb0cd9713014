/*
 * Runs the active scene's frame and swaps scenes. LoadScene only notes an index, and Frame carries
 * the load out after the scene's own steps, so a behaviour that asks for another scene does not
 * have its own destroyed under it. LoadSceneNow destroys the old scene, builds the next with
 * waking blocked, runs the hooks and then wakes it. SceneManager forwards to the current engine,
 * and answers -1, 0 or null when there is none.
 */
#include "platform/core/Engine.h"

#include <chrono>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/RecycledBlocks.h"
#include "platform/core/Time.h"

namespace rs {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() : previous_(gCurrent) {
    gCurrent = this;
}

Engine::~Engine() {
    // The scene goes while this engine is still current, so what its teardown asks of SceneManager
    // still finds an engine.
    active_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::Current() {
    return gCurrent;
}

void Engine::AddScene(SceneEntry entry) {
    scenes_.push_back(std::move(entry));
}
void Engine::ClearScenes() {
    scenes_.clear();
}

const SceneEntry* Engine::SceneAt(int index) const {
    if (index < 0 || index >= SceneCount()) return nullptr;
    return &scenes_[static_cast<std::size_t>(index)];
}

void Engine::LoadScene(int index) {
    if (!SceneAt(index)) {
        Log::Printf("scene load abandoned: no scene with index %d (the list has %d)", index, SceneCount());
        return;
    }
    pendingLoad_ = index;
}

bool Engine::LoadSceneNow(int index) {
    const SceneEntry* entry = SceneAt(index);
    if (!entry) {
        Log::Printf("scene load abandoned: no scene with index %d (the list has %d)", index, SceneCount());
        return false;
    }
    // Cleared first, so a load requested by the build, the hooks or the waking below stays pending
    // for the end of a frame.
    pendingLoad_ = -1;
    const auto began = std::chrono::steady_clock::now();
    active_.reset();  // the old scene goes whole before the new one is built
    fixedAccumulator_ = 0.0;
    auto scene = std::make_unique<Scene>(entry->name, index);
    Scene& s = *scene;
    // Active before it is built, so ActiveScene already gives the new scene to the build and the
    // hooks.
    active_ = std::move(scene);
    ++loads_;
    s.BlockWaking();
    const bool ok = entry->build ? entry->build(s) : true;
    if (!ok) {
        Log::Printf("scene '%s' could not be built; it stays empty", entry->name.c_str());
        // What the failed build had made is thrown away. The scene hooks run for the empty scene
        // too, so it gets its modules as well.
        active_ = std::make_unique<Scene>(entry->name, index);
        for (auto& hook : sceneHooks_) hook(*active_);
        for (auto& hook : failedHooks_) hook(index);
        return false;
    }
    for (auto& hook : sceneHooks_) hook(s);
    s.UnblockWaking();
    s.WakeAll();
    s.MakeRoomForFirstFrame();
    RecycledBlocks::TopUp(true);  // most of the spare blocks are made here, in the load
    topUpDue_ = true;             // and again after the first frame, for what that took
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Log::Printf("scene %d '%s' loaded: %zu objects in %.1f ms", index, entry->name.c_str(),
                s.Objects().size(), ms);
    return true;
}

void Engine::Frame(float dt) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    Clock::duration physics{};
    Scene* s = active_.get();
    const bool paused = s && s->Paused();
    Time::BeginFrame(paused ? 0.0f : dt);
    Input::BeginFrame();
    if (s && paused) {
        s->RunPausedFrame();
        s->Sweep();
    } else if (s) {
        s->RunFirstFrames();
        fixedAccumulator_ += dt;
        const Clock::time_point stepsBegan = Clock::now();
        // Spends the gathered time in whole steps and keeps the rest: if the step were 0.02 s, a
        // 0.05 s frame would run two and leave 0.01. The 1e-7 lets a sum that rounding left just
        // short still count as a step.
        while (fixedAccumulator_ + 1e-7 >= Time::kFixedStep) {
            fixedAccumulator_ -= Time::kFixedStep;
            s->FixedStep(Time::kFixedStep);
        }
        physics = Clock::now() - stepsBegan;
        // Run again, as the fixed steps may have brought in behaviours that must start before
        // UpdateAll.
        s->RunFirstFrames();
        s->UpdateAll();
        s->StepRoutines(dt);
        s->AdvanceModules(dt);
        s->LateUpdateAll(dt);
        s->Sweep();
        if (topUpDue_) {
            // The scene's first frame has filled its pools and laid out its rows: spare blocks for
            // what play makes now, so that the frames that follow take nothing from the heap.
            topUpDue_ = false;
            s->MakeRoomForPlay();
            RecycledBlocks::TopUp();
        }
    }
    // This comes after the last use of `s`, which dangles once the load has run. The frame hooks
    // below already see the new scene.
    if (pendingLoad_ >= 0) LoadSceneNow(pendingLoad_);
    for (const auto& hook : frameHooks_) hook();
    frameTimes_.physics = std::chrono::duration<double>(physics).count();
    frameTimes_.logic = std::chrono::duration<double>(Clock::now() - began - physics).count();
}

void SceneManager::LoadScene(int index) {
    if (Engine* e = Engine::Current()) e->LoadScene(index);
}
int SceneManager::ActiveSceneIndex() {
    return Engine::Current() ? Engine::Current()->ActiveSceneIndex() : -1;
}
int SceneManager::SceneCount() {
    return Engine::Current() ? Engine::Current()->SceneCount() : 0;
}
Scene* SceneManager::ActiveScene() {
    return Engine::Current() ? Engine::Current()->ActiveScene() : nullptr;
}

}  // namespace rs
