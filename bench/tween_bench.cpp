// Tween module costs: advancing 5,000 running tweens per frame, heap allocations per frame once
// they run, and allocations per tween start.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/Tweens.h"

// Counts every heap allocation of the program.
namespace {
// Totals every allocation made through the operators below; a benchmark reads it before and after
// a stretch of work and takes the difference.
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    // Relaxed order is enough because only the count itself is read; no other data is handed
    // between threads through it.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Goes through the single form, so an array counts as one allocation, not two.
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The sized forms ignore the size: memory comes from malloc, and free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace rs {
namespace {

constexpr int kTweens = 5000;
constexpr float kFrame = 1.0f / 60.0f;

// A scene of objects, each with one tween of a mix of kinds that run far longer than the benchmark.
struct TweenScene {
    Engine engine;
    Scene* scene = nullptr;
    std::vector<Object*> objects;
    std::vector<float> values;
    AnimationCurve curve = AnimationCurve::EaseInOut();

    TweenScene() {
        engine.AddScene(SceneEntry{"bench", [](Scene&) { return true; }});
        engine.LoadSceneNow(0);
        scene = engine.ActiveScene();
        objects.reserve(kTweens);
        // Sized once and never grown afterwards: the tweens keep references to these floats, which
        // a reallocation would leave dangling.
        values.assign(kTweens, 0.0f);
        for (int i = 0; i < kTweens; ++i) objects.push_back(&scene->CreateObject("o"));
    }

    void StartMix() {
        for (int i = 0; i < kTweens; ++i) {
            Transform& t = objects[static_cast<std::size_t>(i)]->transform();
            float& v = values[static_cast<std::size_t>(i)];
            // 5000 = 6 * 833 + 2, so kinds 0 and 1 get 834 tweens each and the other four get 833.
            switch (i % 6) {
                case 0:
                    // At 1/60 s a frame, 1e6 s is 60 million frames, so no tween completes while
                    // it is measured.
                    Tweens::LocalMove(t, {1, 2, 3}, 1e6f);
                    break;
                case 1:
                    Tweens::Move(t, {1, 2, 3}, 1e6f).OnUpdate([&v] { v += 1; });
                    break;
                case 2:
                    Tweens::Scale(t, 2.0f, 1e6f);
                    break;
                case 3:
                    Tweens::LocalRotate(t, {0, 0, 60}, 1e6f, RotateMode::LocalAxisAdd).SetEase(curve);
                    break;
                case 4:
                    Tweens::PunchScale(t, Vec3(0.2f), 1e6f);
                    break;
                default:
                    // This kind is keyed by the float's address instead of the transform, so
                    // ending a mix takes a Kill on both.
                    Tweens::Float(
                        &v, objects[static_cast<std::size_t>(i)], [&v] { return v; },
                        [&v](float x) { v = x; }, 10.0f, 1e6f);
                    break;
            }
        }
    }
};

void BM_Advance5000Tweens(benchmark::State& state) {
    TweenScene s;
    s.StartMix();
    TweenModule& module = s.scene->Module<TweenModule>();
    module.Advance(kFrame);  // every tween has read its start value
    // Taken after the first Advance, so whatever that one allocates stays out of the count.
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        module.Advance(kFrame);
        ++frames;
    }
    // Whole-number division: 250 allocations over 100 frames report 2, and fewer allocations than
    // frames report 0.
    const long long perFrame = frames ? (gAllocations.load() - before) / frames : 0;
    state.counters["tweens"] = module.RunningCount();
    state.counters["allocs_per_frame"] = static_cast<double>(perFrame);
}
BENCHMARK(BM_Advance5000Tweens)->Unit(benchmark::kMicrosecond);

// Starting 5,000 tweens (the pool already grown) and ending them; reports allocations per start.
void BM_Start5000Tweens(benchmark::State& state) {
    TweenScene s;
    TweenModule& module = s.scene->Module<TweenModule>();
    const long long cold = gAllocations.load();
    s.StartMix();  // grows the pool and gives the curve-eased records their key storage, once
    const long long coldAllocations = gAllocations.load() - cold;
    // Both loops are needed: the transforms end kinds 0 to 4, the float addresses end the sixth.
    for (Object* o : s.objects) Tweens::Kill(&o->transform());
    for (float& v : s.values) Tweens::Kill(&v);
    module.Advance(kFrame);
    long long starts = 0, allocations = 0;
    for (auto _ : state) {
        // The count brackets StartMix alone; the kills and the Advance below fall outside both the
        // count and the timing.
        const long long before = gAllocations.load();
        s.StartMix();
        allocations += gAllocations.load() - before;
        starts += kTweens;
        state.PauseTiming();
        for (Object* o : s.objects) Tweens::Kill(&o->transform());
        for (float& v : s.values) Tweens::Kill(&v);
        module.Advance(kFrame);
        state.ResumeTiming();
    }
    state.counters["allocs_per_start"] =
        starts ? static_cast<double>(allocations) / static_cast<double>(starts) : 0.0;
    // The cold count covers a single StartMix, hence the division by kTweens and not by starts.
    state.counters["allocs_per_start_cold"] = static_cast<double>(coldAllocations) / kTweens;
    state.counters["record_bytes"] = sizeof(Tween);
}
// The fixed 20 rounds make 20 * 5000 = 100,000 counted starts.
BENCHMARK(BM_Start5000Tweens)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
