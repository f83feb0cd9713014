// Frames per second and draw calls of the demo scene with 1,000 objects at 540 x 960, drawn with
// OpenGL ES offscreen (run under Xvfb: xvfb-run -a build/release/render_bench), plus the
// headless gathering of the same frame.
#include <benchmark/benchmark.h>

// The demo scene lives with the runshot command; the benchmark builds its one source file too.
#include <algorithm>
#include <ctime>

#include "TrackWatch.h"
#include "app/DemoScene.cpp"
#include "game/flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/render/NullRenderer.h"
#include "platform/services/Services.h"
#include "support/TheLevel.h"

#ifdef RUNSHOT_HAS_WINDOW
#include <GLES3/gl3.h>

#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#endif

namespace {

constexpr int kProps = 1000 - 81;  // the demo's own renderers plus props make 1,000 objects drawn
const rs::Vec2 kSize{540, 960};

void LoadDemo(rs::Engine& engine) {
    rs::Input::SetScreenSize(kSize);
    engine.AddScene(rs::DemoSceneEntry(kProps));
    engine.LoadSceneNow(0);
    for (int i = 0; i < 10; ++i) engine.Frame(rs::Time::kHeadlessFrame);
}

void BM_GatherDemoFrame(benchmark::State& state) {
    rs::Engine engine;
    LoadDemo(engine);
    rs::NullRenderer renderer;
    for (auto _ : state) {
        engine.Frame(rs::Time::kHeadlessFrame);
        renderer.Draw(*engine.ActiveScene(), kSize);
    }
    state.counters["drawCalls"] = renderer.Stats().drawCalls;
    state.counters["meshParts"] = renderer.Stats().meshInstances;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GatherDemoFrame)->Unit(benchmark::kMillisecond);

#ifdef RUNSHOT_HAS_WINDOW
// A hidden 540 x 960 window and a renderer drawing offscreen with `msaa` samples; false (the
// benchmark skipped) when there is no display.
bool StartGl(benchmark::State& state, rs::GlWindow& window, rs::GlRenderer& renderer, int msaa) {
    if (!window.Open(540, 960, true, false)) {
        state.SkipWithError("no window (run under xvfb-run)");
        return false;
    }
    if (!renderer.Init() || !renderer.UseOffscreen(540, 960, msaa)) {
        state.SkipWithError("renderer did not start");
        return false;
    }
    return true;
}

void BM_DrawDemoFrameGl(benchmark::State& state) {
    rs::GlWindow window;
    rs::GlRenderer renderer;
    if (!StartGl(state, window, renderer, static_cast<int>(state.range(0)))) return;
    rs::Engine engine;
    LoadDemo(engine);
    for (auto _ : state) {
        engine.Frame(rs::Time::kHeadlessFrame);
        renderer.Draw(*engine.ActiveScene(), kSize);
        glFinish();
    }
    state.counters["drawCalls"] = renderer.Stats().drawCalls;
    state.counters["meshParts"] = renderer.Stats().meshInstances;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawDemoFrameGl)->Arg(0)->Arg(4)->ArgName("msaa")->Unit(benchmark::kMillisecond)->UseRealTime();

// A shipped level at 540 x 960 played by the bot from its start screen to the win, every frame
// drawn offscreen without multisampling (the window's default): frames per second uncapped, the
// CPU time of a frame (logic, physics and drawing), and the draw calls of a frame.
void BM_DrawShippedLevelGl(benchmark::State& state) {
    rs::GlWindow window;
    rs::GlRenderer renderer;
    if (!StartGl(state, window, renderer, 0)) return;
    const int level = static_cast<int>(state.range(0));
    rs::Log::SetEcho(false);
    rs::Services::InstallInMemory();
    rs::Services::Prefs().SetInt("Level", level);
    rs::Services::Prefs().SetInt("LevelPref", level);
    rs::Engine engine;
    rs::FillSceneList(engine, rs::AssetPaths::FromEnvironment());
    rs::Input::SetScreenSize(kSize);
    engine.LoadSceneNow(level);
    rs::PlayerBot bot(engine);
    double clock = 0, cpu = 0, mostCalls = 0, calls = 0;
    long frames = 0;
    for (auto _ : state) {
        rs::bench::FeedBot(bot, clock);
        const std::clock_t c0 = std::clock();
        engine.Frame(rs::Time::kHeadlessFrame);
        renderer.Draw(*engine.ActiveScene(), kSize);
        glFinish();
        cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        clock += rs::Time::kHeadlessFrame;
        ++frames;
        const double n = renderer.Stats().drawCalls;
        calls += n;
        mostCalls = std::max(mostCalls, n);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] = frames ? cpu * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["drawCalls"] = frames ? calls / static_cast<double>(frames) : 0.0;
    state.counters["mostDrawCalls"] = mostCalls;
    state.counters["won"] =
        rs::test::TheManagerOrNull() && rs::test::TheLevel().Phase() == rs::GamePhase::Won ? 1 : 0;
}
// About 80 s of play: the start screen, the track, the finale and the win.
BENCHMARK(BM_DrawShippedLevelGl)
    ->DenseRange(1, 9)
    ->ArgName("level")
    ->Iterations(5400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
