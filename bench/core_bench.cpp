// Per-frame cost of the engine core: 10,000 behaviours with per-frame calls and 10,000 routines
// waiting, and the heap allocations made per frame once everything runs.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace rs {
namespace {

class Spinner : public Behaviour {
  public:
    float angle = 0;
    void Update() override { angle += 90.0f * Time::DeltaTime(); }
};

// Never finishes by itself: it adds one, then waits half a second, so value must stay valid for as
// long as the routine is resumed.
Routine Pulse(float* value) {
    for (;;) {
        *value += 1.0f;
        co_await Wait(0.5f);
    }
}

void BM_FrameWithBehavioursAndRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    engine.AddScene({"bench", [count](Scene& s) {
                         for (int i = 0; i < count; ++i) s.CreateObject("o").AddComponent<Spinner>();
                         return true;
                     }});
    engine.LoadSceneNow(0);
    // Sized once and never grown, because each routine holds a pointer to its own element.
    std::vector<float> values(static_cast<std::size_t>(count));
    // The builder above creates nothing but spinners, so index i reaches the i-th one and its
    // component is there.
    auto& objects = engine.ActiveScene()->Objects();
    engine.Frame(Time::kHeadlessFrame);
    for (int i = 0; i < count; ++i)
        objects[static_cast<std::size_t>(i)]->GetComponent<Spinner>()->StartRoutine(
            Pulse(&values[static_cast<std::size_t>(i)]));
    for (int i = 0; i < 60; ++i) engine.Frame(Time::kHeadlessFrame);  // warm up: every routine has resumed
    // Read after the warm-up, so that building the scene and starting the routines stay out of the
    // figure.
    const long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        engine.Frame(Time::kHeadlessFrame);
        ++frames;
    }
    // An average over the timed frames: 30 allocations in 600 frames would give 0.05, so even rare
    // ones show.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["behaviours"] = count;
    // Counted at the end, so routines that stopped during the run would show as a number below
    // count.
    state.counters["routines"] = static_cast<double>(engine.ActiveScene()->Routines().RunningCount());
}
BENCHMARK(BM_FrameWithBehavioursAndRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
