// Frames per second and draw calls of the demo scene with 1,000 objects at 540 x 960, drawn with
// OpenGL ES offscreen (run under Xvfb: xvfb-run -a build/release/render_bench), plus the
// headless gathering of the same frame.
#include <benchmark/benchmark.h>

// The demo scene lives with the runshot command; the benchmark builds its one source file too.
#include "app/DemoScene.cpp"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/render/NullRenderer.h"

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
void BM_DrawDemoFrameGl(benchmark::State& state) {
    rs::GlWindow window;
    if (!window.Open(540, 960, true, false)) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    rs::GlRenderer renderer;
    if (!renderer.Init("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf") ||
        !renderer.UseOffscreen(540, 960, static_cast<int>(state.range(0)))) {
        state.SkipWithError("renderer did not start");
        return;
    }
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
#endif

}  // namespace

BENCHMARK_MAIN();
