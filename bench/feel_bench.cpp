// The shipped levels played straight down the middle lane, the way a new player who does not steer
// plays them: heap allocations in the frames with the in-run screen up (progress bar, drag hint),
// in the frames where an obstacle knocks the runner back (its fall, the runner's shake, flash,
// burst, bump and pulse), and in paused frames. Each level is paused for two seconds halfway.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "AllocationCounter.h"
#include "game/flow/GameManager.h"
#include "game/flow/PauseControl.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/services/Services.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

struct Tally {
    long long frames = 0, allocations = 0, most = 0;
    void Add(long long made) {
        ++frames;
        allocations += made;
        most = std::max(most, made);
    }
    double PerFrame() const {
        return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    }
};

void BM_ShippedLevelsRunStraight(benchmark::State& state) {
    Tally running, knocks, paused;
    long long levels = 0;
    for (auto _ : state) {
        Engine engine;
        const int scenes = FillSceneList(engine, AssetPaths::FromEnvironment());
        for (int level = 1; level < scenes; ++level) {
            Services::InstallInMemory();
            Services::Prefs().SetInt("Level", 1);  // the first level's hint is up too
            Services::Prefs().SetInt("LevelPref", level);
            Time::Reset();
            Input::Reset();
            Input::SetScreenSize({1080, 1920});
            if (!engine.LoadSceneNow(level)) continue;
            for (int i = 0; i < 5; ++i) engine.Frame(Time::kHeadlessFrame);  // first frames: pools, lists
            GameManager& gm = test::TheManager();
            gm.StartGame();
            for (int i = 0; i < 5; ++i)
                engine.Frame(Time::kHeadlessFrame);  // the in-run screen's first frames
            PlayerMovement& runner = *test::TheLevel().runner;
            PauseControl* pause = engine.ActiveScene()->FindObjectOfType<PauseControl>();
            bool was = false;
            int knockFrames = 0;
            for (int frame = 0; frame < 60 * 240 && gm.Phase() == GamePhase::Running; ++frame) {
                if (frame == 60 * 20 && pause) pause->Pause();
                if (frame == 60 * 22 && pause) pause->Resume();
                const bool wasPaused = engine.ActiveScene()->Paused();
                const long long before = bench::Allocations();
                bench::TraceAllocations(true);
                engine.Frame(Time::kHeadlessFrame);
                bench::TraceAllocations(false);
                const long long made = bench::Allocations() - before;
                if (runner.jumping && !was) knockFrames = 30;  // the knock-back and its feedback's tweens
                was = runner.jumping;
                if (wasPaused)
                    paused.Add(made);
                else if (knockFrames > 0)
                    knocks.Add(made);
                else
                    running.Add(made);
                knockFrames = std::max(0, knockFrames - 1);
            }
            ++levels;
        }
    }
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["running_frames"] = static_cast<double>(running.frames);
    state.counters["allocs_per_running_frame"] = running.PerFrame();
    state.counters["most_allocs_running_frame"] = static_cast<double>(running.most);
    state.counters["knock_frames"] = static_cast<double>(knocks.frames);
    state.counters["allocs_per_knock_frame"] = knocks.PerFrame();
    state.counters["most_allocs_knock_frame"] = static_cast<double>(knocks.most);
    state.counters["paused_frames"] = static_cast<double>(paused.frames);
    state.counters["allocs_per_paused_frame"] = paused.PerFrame();
}
BENCHMARK(BM_ShippedLevelsRunStraight)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
