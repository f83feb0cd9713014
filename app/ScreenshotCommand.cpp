// runshot screenshot: draws frames of a scene offscreen and writes the last one as a PNG.
#ifdef RUNSHOT_HAS_WINDOW
#include <cstdio>
#include <memory>

#include "app/AppCommand.h"
#include "app/DemoScene.h"
#include "app/GameSetup.h"
#include "app/Simulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"

namespace rs {
namespace {

struct ScreenshotOptions {
    int scene = 0;
    int frames = 60;
    std::string out = "screenshot.png";
    int width = 540;
    int height = 960;
    std::string script;
    bool autoplay = false;
    bool demo = false;
};

int TakeScreenshot(const ScreenshotOptions& o, const AppOptions& shared) {
    Engine engine;
    GameSetup setup(engine, shared, GameSetup::WithoutLevels::PlayDemo);
    if (!setup.Ready()) return 1;
    if (o.demo) {
        engine.ClearScenes();
        engine.AddScene(DemoSceneEntry());
    }
    GlWindow window;
    if (!window.Open(o.width, o.height, true, false)) return 1;
    GlRenderer renderer;
    if (!renderer.Init("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf") ||
        !renderer.UseOffscreen(o.width, o.height)) {
        std::fprintf(stderr, "runshot: the renderer could not start\n");
        return 1;
    }
    const Vec2 size(static_cast<float>(o.width), static_cast<float>(o.height));
    Input::SetScreenSize(size);
    if (!engine.LoadSceneNow(o.scene)) {
        std::fprintf(stderr, "runshot: no scene %d (the list has %d)\n", o.scene, engine.SceneCount());
        return 1;
    }
    // The frames are played like a headless run: a script's inputs or the autoplayer.
    std::vector<ScriptEvent> events;
    if (!o.script.empty() && !LoadScriptFile(o.script, events)) return 2;
    SimulationOptions play;
    play.autoplay = o.autoplay;
    Simulation sim(engine, play, std::move(events));
    for (int i = 0; i < o.frames; ++i) {
        sim.Frame();
        if (Scene* s = engine.ActiveScene()) renderer.Draw(*s, size);
    }
    if (!renderer.SavePng(o.out)) {
        std::fprintf(stderr, "runshot: could not write %s\n", o.out.c_str());
        return 1;
    }
    const RenderStats st = renderer.Stats();
    std::printf(
        "{\"out\": \"%s\", \"frames\": %d, \"drawCalls\": %d, \"meshInstances\": %d, \"texts\": %d}\n",
        o.out.c_str(), o.frames, st.drawCalls, st.meshInstances, st.texts);
    return 0;
}

const AppCommandRegistration kScreenshot{AppCommand{
    "screenshot", "Draw frames of a scene offscreen and write the last one as a PNG",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        auto opts = std::make_shared<ScreenshotOptions>();
        sub.add_option("--scene", opts->scene, "Scene index");
        sub.add_option("--frames", opts->frames, "Frames to run at 1/60 s")->check(CLI::PositiveNumber);
        sub.add_option("--out", opts->out, "PNG file to write");
        sub.add_option("--width", opts->width, "Image width in pixels")->check(CLI::Range(16, 8192));
        sub.add_option("--height", opts->height, "Image height in pixels")->check(CLI::Range(16, 8192));
        sub.add_option("--script", opts->script, "JSON list of timed inputs played meanwhile")
            ->check(CLI::ExistingFile);
        sub.add_flag("--autoplay", opts->autoplay, "Let the autoplayer start and steer meanwhile");
        sub.add_flag("--demo", opts->demo, "Draw the renderer's demo scene instead of the game's scenes");
        return [opts, &shared]() -> int { return TakeScreenshot(*opts, shared); };
    }}};

}  // namespace
}  // namespace rs
#endif
