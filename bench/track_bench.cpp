// A shipped level with doors and gates played by the player bot from start to win, as the headless
// run plays it: the time of a frame, and the heap allocations (malloc) of the frames in which a
// bullet hits a door or a gate button or the runner takes one, and of all the other frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "TrackWatch.h"
#include "game/bot/PlayerBot.h"
#include "game/flow/GameManager.h"
#include "game/track/DecisionGate.h"
#include "game/track/SingleDoorScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/SceneList.h"
#include "platform/services/Services.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

// Level 4: a spread door beside a rate door, a gate, a locked power door beside a range door, and
// a second gate.
constexpr int kLevel = 4;

void BM_LevelWithDoorsAndGatesPlayedByTheBot(benchmark::State& state) {
    Log::SetEcho(false);
    Services::InstallInMemory();
    Services::Prefs().SetInt("Level", kLevel);
    Services::Prefs().SetInt("LevelPref", kLevel);
    Engine engine;
    FillSceneList(engine, AssetPaths::FromEnvironment());
    Input::SetScreenSize({1080, 1920});
    engine.LoadSceneNow(kLevel);
    bench::TrackWatch watch(*engine.ActiveScene());
    PlayerBot bot(engine);
    std::vector<double> times;
    times.reserve(1 << 16);
    bench::FrameTally tallies[bench::kEvents], others;
    double clock = 0;
    for (auto _ : state) {
        bench::FeedBot(bot, clock);
        const long long before = bench::Allocations();
        bench::TraceAllocations(clock > 1.0);  // past the level's start (RUNSHOT_ALLOC_TRACE=1)
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(Time::kHeadlessFrame);
        const auto t1 = std::chrono::steady_clock::now();
        bench::TraceAllocations(false);
        const long long made = bench::Allocations() - before;
        clock += Time::kHeadlessFrame;
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bool events[bench::kEvents];
        watch.Look(events);
        if (clock <= 1.0) continue;  // the level's start: the gates fill up on their first frame
        bool any = false;
        for (int e = 0; e < bench::kEvents; ++e)
            if (events[e]) {
                tallies[e].Add(made);
                any = true;
            }
        if (!any) others.Add(made);
    }
    std::sort(times.begin(), times.end());
    auto percentile = [&](double p) { return times[static_cast<std::size_t>(p * double(times.size() - 1))]; };
    state.counters["p50_frame_us"] = percentile(0.5);
    state.counters["p99_frame_us"] = percentile(0.99);
    auto report = [&state](const std::string& name, const bench::FrameTally& t) {
        state.counters["frames_" + name] = static_cast<double>(t.frames);
        state.counters["allocs_per_" + name] =
            t.frames ? static_cast<double>(t.allocations) / static_cast<double>(t.frames) : 0.0;
        state.counters["most_allocs_" + name] = static_cast<double>(t.most);
    };
    for (int e = 0; e < bench::kEvents; ++e) report(bench::kEventNames[e], tallies[e]);
    report("other", others);
    state.counters["doors_and_gates_taken"] = watch.Taken();
    state.counters["won"] = test::TheManagerOrNull() && test::TheLevel().Phase() == GamePhase::Won ? 1 : 0;
}
// About 75 s of play and the win.
BENCHMARK(BM_LevelWithDoorsAndGatesPlayedByTheBot)->Unit(benchmark::kMicrosecond)->Iterations(4800);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
