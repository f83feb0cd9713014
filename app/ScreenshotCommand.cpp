// runshot screenshot: draws frames of a scene offscreen and writes the last one as a PNG.
#ifdef RUNSHOT_HAS_WINDOW
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/AppCommand.h"
#include "app/DemoScene.h"
#include "app/DevOverlay.h"
#include "app/GameSetup.h"
#include "app/Simulation.h"
#include "app/StoredValues.h"
#include "app/ThrowawayFolder.h"
#include "game/level/Progress.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/ScreenLayout.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"

namespace rs {
namespace {

// The command line options write straight into these fields, so a default here is what a run
// without that option gets. Ranges are checked where the options are declared, not here.
struct ScreenshotOptions {
    int scene = -1;  // < 0: where the stored progress goes on
    int frames = 60;
    std::string out = "screenshot.png";
    int width = 540;
    int height = 960;
    int samples = GlRenderer::kDefaultOffscreenSamples;
    float safeTop = 0, safeBottom = 0;
    std::string script;
    bool autoplay = false;
    bool demo = false;
    bool overlay = false;  // with --dev: the development overlay, shown
    StoredValues stored;
};

// Answers 0 once the PNG is written, 2 when the stored values or the script are refused,
// kExitFailed when a load failed during the frames, and 1 for the other failures.
int TakeScreenshot(const ScreenshotOptions& o, const AppOptions& given) {
    AppOptions shared = given;
    // Declared before the engine and the setup, so it is destroyed after them and the folder
    // object outlives what was built on it.
    std::unique_ptr<ThrowawayFolder> throwaway;
    if (!UseFreshDataFolder(shared, throwaway, "runshot-screenshot")) return 1;
    Engine engine;
    GameSetup setup(engine, shared, GameSetup::WithoutLevels::PlayDemo);
    if (!setup.Ready()) return 1;
    // Written before the scene index is stored and before StartScene, so the scene starts from
    // these values and --scene has the last word on levelScene.
    if (!WriteStoredValues(o.stored, "screenshot")) return 2;
    // The demo is drawn for two reasons: it was asked for, or the setup chose it. Just the first
    // one replaces the scene list here. In both cases index 0 is shown, whatever --scene says.
    const bool demo = o.demo || setup.PlaysDemo();
    if (o.demo) {
        engine.ClearScenes();
        engine.AddScene(DemoSceneEntry());
    }
    const int scene = demo ? 0 : o.scene;
    // With 3 scenes the valid indexes are 0 to 2, so --scene 3 stops here. The default of -1
    // passes and becomes scene 0 at StartScene.
    if (scene >= engine.SceneCount()) {
        std::fprintf(stderr, "runshot: no scene %d (the list has %d)\n", scene, engine.SceneCount());
        return 1;
    }
    // A level's game manager goes on to the stored level: to show scene N, N is stored as the
    // level to go on from (the boot scene, 0, goes to the stored one).
    if (scene > 0 && !demo) kProgress.levelScene.Set(scene);
    // Opened before the renderer starts, since GL calls need a context, and declared before it so
    // that the renderer is destroyed first.
    GlWindow window;
    if (!window.Open(o.width, o.height, true, false)) return 1;
    GlRenderer renderer;
    if (!renderer.Init() || !renderer.UseOffscreen(o.width, o.height, o.samples)) {
        std::fprintf(stderr, "runshot: the renderer could not start\n");
        return 1;
    }
    std::unique_ptr<DevOverlay> overlay;
    if (o.overlay) {
        overlay = std::make_unique<DevOverlay>(engine, window, true, true);
        if (!overlay->Ready()) return 1;
        // The callback refers to the local pointer instead of owning the overlay, so `overlay`
        // must stay alive and unmoved for as long as Draw is called.
        renderer.SetOverlay([&overlay](const Mat4& vp, Vec2 pixels) { overlay->Draw(vp, pixels); });
    }
    const Vec2 size(static_cast<float>(o.width), static_cast<float>(o.height));
    // Size and safe area are set before the scene starts, so that code laying out the screen at
    // its start already finds the values of this image.
    Input::SetScreenSize(size);
    SafeAreaInsets insets;
    insets.top = o.safeTop;
    insets.bottom = o.safeBottom;
    SetSafeAreaInsets(insets);
    if (!setup.StartScene(scene < 0 ? 0 : scene)) return 1;
    // The frames are played like a headless run: a script's inputs or the player bot.
    Script script;
    if (!o.script.empty() && !LoadScriptFile(o.script, script)) return 2;
    SimulationOptions play;
    play.autoplay = o.autoplay;
    // Only the script's inputs are handed on. The size, scene and frame count of this run come
    // from the command line options, even if the script names its own.
    Simulation sim(engine, play, std::move(script.events));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < o.frames; ++i) {
        if (setup.LoadFailed()) return kExitFailed;  // said on stderr, under --strict
        sim.Frame();
        const auto drawBegan = std::chrono::steady_clock::now();
        // Each frame is drawn, not just the one that is saved, so the frame rate printed below
        // covers drawing as well as game logic.
        if (Scene* s = engine.ActiveScene()) renderer.Draw(*s, size);
        if (overlay)
            overlay->RecordFrame(
                engine.LastFrameTimes().logic, engine.LastFrameTimes().physics,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - drawBegan).count());
    }
    if (!renderer.SavePng(o.out)) {
        std::fprintf(stderr, "runshot: could not write %s\n", o.out.c_str());
        return 1;
    }
    // The clock is read after the PNG is written, so that time counts too: 60 frames in 1.5
    // seconds are printed as 40.0.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const RenderStats st = renderer.Stats();
    // The result is one JSON object on stdout, while the failure messages here go to stderr.
    // "scene" is the scene active at the end, which can differ from the one started because the
    // boot scene moves on.
    std::printf(
        "{\"out\": \"%s\", \"scene\": %d, \"frames\": %d, \"samples\": %d, \"framesPerSecond\": %.1f, "
        "\"drawCalls\": %d, \"meshInstances\": %d, \"texts\": %d}\n",
        o.out.c_str(), engine.ActiveSceneIndex(), o.frames, renderer.OffscreenSamples(),
        seconds > 0 ? o.frames / seconds : 0.0, st.drawCalls, st.meshInstances, st.texts);
    return 0;
}

const AppCommandRegistration kScreenshot{AppCommand{
    "screenshot", "Draw frames of a scene offscreen and write the last one as a PNG",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        // Shared, because the parser keeps references to the fields and the returned action reads
        // them later, after this function has returned.
        auto opts = std::make_shared<ScreenshotOptions>();
        sub.add_option("--scene", opts->scene,
                       "Scene index to show (default: where the stored progress goes on, level 1 on fresh "
                       "progress)")
            ->check(CLI::NonNegativeNumber);
        // Zero is refused, so the frame loop runs at least once before the picture is saved.
        sub.add_option("--frames", opts->frames, "Frames to run at 1/60 s")->check(CLI::PositiveNumber);
        sub.add_option("--out", opts->out, "PNG file to write");
        sub.add_option("--width", opts->width, "Image width in pixels")->check(CLI::Range(16, 8192));
        sub.add_option("--height", opts->height, "Image height in pixels")->check(CLI::Range(16, 8192));
        sub.add_option("--samples", opts->samples,
                       "Multisampling: samples per pixel, 0 for none (several times the frame rate under "
                       "software GL)")
            ->check(CLI::Range(0, 16))
            ->capture_default_str();
        sub.add_option("--safe-top", opts->safeTop, "Pixels a notch covers at the top (the safe area)")
            ->check(CLI::NonNegativeNumber);
        sub.add_option("--safe-bottom", opts->safeBottom, "Pixels a home bar covers at the bottom")
            ->check(CLI::NonNegativeNumber);
        sub.add_option("--script", opts->script, "JSON list of timed inputs played meanwhile")
            ->check(CLI::ExistingFile);
        sub.add_flag("--autoplay", opts->autoplay, "Let the player bot start and steer meanwhile");
        sub.add_flag("--demo", opts->demo, "Draw the renderer's demo scene instead of the game's scenes");
        sub.add_flag("--overlay", opts->overlay,
                     "With --dev: draw the development overlay (F1 in the window) too");
        AddStoredValueOptions(sub, opts->stored);
        // Without --data-dir the screenshot plays on fresh progress in a folder of its own.
        return [opts, &shared]() -> int {
            // Checked when the action runs, as it depends on two options. `shared` is held by
            // reference, so this sees the values as parsed and must not outlive them.
            if (opts->overlay && !shared.dev) {
                std::fprintf(stderr, "runshot: --overlay is the development overlay: it needs --dev\n");
                return kExitUsage;
            }
            return TakeScreenshot(*opts, shared);
        };
    }}};

}  // namespace
}  // namespace rs
#endif
