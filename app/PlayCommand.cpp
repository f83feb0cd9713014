// runshot play: the game in a window, at the real frame time, with sound (unless --mute). A
// connected game controller rumbles with the game's haptics. With --record FILE the run's inputs
// are written as a script that `runshot simulate --replay FILE` plays back to the same state.
#ifdef RUNSHOT_HAS_WINDOW
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/AppCommand.h"
#include "app/DemoScene.h"
#include "app/DevOverlay.h"
#include "app/GameSetup.h"
#include "app/InputRecorder.h"
#include "app/NumberText.h"
#include "app/OutputFile.h"
#include "app/PlaySession.h"
#include "app/ServiceSetup.h"
#include "app/Simulation.h"
#include "app/StoredValues.h"
#include "game/level/Progress.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/JsonFile.h"
#include "platform/io/LevelWatch.h"
#include "platform/render/ScreenLayout.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/SdlRumbleDevice.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

struct PlayOptions {
    int scene = -1;  // < 0: where the stored progress goes on
    int width = 540;
    int height = 960;
    int frames = 0;                     // 0: until the window is closed
    bool mute = false;                  // no sound device is opened
    float safeTop = 0, safeBottom = 0;  // window pixels a notch or a home bar covers
    StoredValues stored;
    std::string record;    // the run's inputs go to this file, as a script `simulate --replay` reads
    std::string stateOut;  // where the game stands at the end goes to this file
    std::string seed;      // empty: the random numbers as they come (a fresh seed when recording)
    bool watch = false;    // the level reloads when a file it was made from is saved
};

// The tuning values in force, from the --tuning file or the data folder's: a recording carries
// them, so that its replay plays by the same numbers. Null when there are none.
nlohmann::json TuningInForce(const AppOptions& shared) {
    const std::filesystem::path file = TuningFilePath(shared);
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
    nlohmann::json j;
    std::string error;
    if (!JsonFile::Read(file, j, error) || !j.is_object()) return nullptr;
    return j;
}

// A file can be written there: its folder exists.
bool FolderExists(const std::string& file, const char* option) {
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::fprintf(stderr, "runshot: %s %s: the folder %s does not exist\n", option, file.c_str(),
                 folder.c_str());
    return false;
}

// Plays the game's sound through the sound card for as long as it lives (no card: no sound).
struct SoundAttachment {
    explicit SoundAttachment(SdlAudioDevice& device, bool on) {
        if (on) Services::SetAudioDevice(&device);
    }
    ~SoundAttachment() { Services::SetAudioDevice(nullptr); }
    SoundAttachment(const SoundAttachment&) = delete;
    SoundAttachment& operator=(const SoundAttachment&) = delete;
};

// With --verbose: the frame rate now and then, and the longest frame since the last report.
class FrameRateReport {
  public:
    static constexpr double kEvery = 5.0;  // seconds
    void Frame(double seconds) {
        elapsed_ += seconds;
        longest_ = seconds > longest_ ? seconds : longest_;
        ++frames_;
        if (elapsed_ < kEvery) return;
        Log::Printf("play: %.1f frames per second over %.1f s, longest frame %.1f ms",
                    static_cast<double>(frames_) / elapsed_, elapsed_, longest_ * 1000.0);
        elapsed_ = longest_ = 0;
        frames_ = 0;
    }

  private:
    double elapsed_ = 0, longest_ = 0;
    int frames_ = 0;
};

// Attaches the controller's rumble to the haptics for as long as it lives.
class RumbleAttachment {
  public:
    RumbleAttachment(SdlRumbleDevice& device, GlWindow& window) : window_(window) {
        device.Start();
        window_.ForwardControllersTo(&device);
        Services::SetRumbleDevice(&device);
    }
    ~RumbleAttachment() {
        Services::SetRumbleDevice(nullptr);
        window_.ForwardControllersTo(nullptr);
    }
    RumbleAttachment(const RumbleAttachment&) = delete;
    RumbleAttachment& operator=(const RumbleAttachment&) = delete;

  private:
    GlWindow& window_;
};

// One frame of the window at a time, so that whoever owns the frame loop (a blocking loop here, a
// browser's animation frames) can drive it. What the app meets on the way: focus lost and the
// back key go to the game (which pauses), the background draws nothing and plays no time, and a
// lost GPU context is made again.
class WindowRun {
  public:
    WindowRun(Engine& engine, GlWindow& window, GlRenderer& renderer, const PlayOptions& o, bool verbose,
              LevelWatch* watch, DevOverlay* overlay)
        : engine_(engine),
          watch_(watch),
          overlay_(overlay),
          window_(window),
          renderer_(renderer),
          o_(o),
          verbose_(verbose),
          fixedStep_(engine, SimulationOptions{}, {}),
          ticks_(static_cast<double>(SDL_GetPerformanceFrequency())),
          last_(SDL_GetPerformanceCounter()) {
        lifecycle_ = AppLifecycle::Listen([this](AppEvent e) {
            if (e == AppEvent::GraphicsReset) gpuLost_ = true;
            if (e == AppEvent::Foreground || e == AppEvent::FocusGained) cameBack_ = true;
        });
    }

    InputRecorder& Recorder() { return recorder_; }
    Simulation& FixedStep() { return fixedStep_; }
    double Played() const { return played_; }

    // False once the window is closed, the game asked to quit or the frames asked for have run.
    bool Step() {
        if (!window_.PumpEvents() || (o_.frames > 0 && frame_ >= o_.frames)) return false;
        if (AppLifecycle::InBackground()) {  // nothing may draw; wait for the way back
            window_.WaitForEvents(100);
            return true;
        }
        if (gpuLost_) {
            gpuLost_ = false;
            renderer_.RecreateGpu();
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        if (cameBack_) {  // the time away is no time played
            cameBack_ = false;
            last_ = now;
        }
        const float dt = static_cast<float>(static_cast<double>(now - last_) / ticks_);
        last_ = now;
        if (!o_.record.empty()) {
            // Recording, the game steps at the headless run's fixed 1/60 s whatever the window's
            // frame time, so that the replay goes through the very same frames.
            recorder_.BeforeFrame(fixedStep_.FrameIndex());
            fixedStep_.Frame();
            recorder_.AfterFrame(fixedStep_.FrameIndex() - 1);
        } else {
            // The overlay's time scale: the game's time runs slower or faster (never while recording,
            // whose replay plays at 1/60 s).
            const float step = (dt < 0.1f ? dt : 0.1f) * TimeScale();
            engine_.Frame(step);
            played_ += step;
        }
        if (watch_) watch_->Frame();
        const auto drawBegan = std::chrono::steady_clock::now();
        if (Scene* s = engine_.ActiveScene()) renderer_.Draw(*s, window_.DrawableSize());
        RecordFrame(drawBegan);
        window_.Swap();  // and waits out the rest of the frame: 60 frames per second at most
        if (verbose_ && frame_ > 0) report_.Frame(dt);
        ++frame_;
        return true;
    }

  private:
    float TimeScale() const {
#ifdef RUNSHOT_HAS_IMGUI
        if (overlay_) return overlay_->TimeScale();
#endif
        return 1.0f;
    }
    void RecordFrame(std::chrono::steady_clock::time_point drawBegan) {
#ifdef RUNSHOT_HAS_IMGUI
        if (!overlay_) return;
        const Engine::FrameTimes& t = engine_.LastFrameTimes();
        overlay_->RecordFrame(
            t.logic, t.physics,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - drawBegan).count());
#else
        (void)drawBegan;
#endif
    }

    Engine& engine_;
    LevelWatch* watch_;
    DevOverlay* overlay_;
    GlWindow& window_;
    GlRenderer& renderer_;
    const PlayOptions& o_;
    bool verbose_;
    Simulation fixedStep_;
    InputRecorder recorder_;
    FrameRateReport report_;
    AppLifecycle::Subscription lifecycle_;
    double ticks_;
    Uint64 last_;
    double played_ = 0;
    int frame_ = 0;
    bool gpuLost_ = false, cameBack_ = false;
};

int Play(const PlayOptions& o, const AppOptions& shared) {
    if (!o.record.empty() && !FolderExists(o.record, "--record")) return 2;
    if (!o.stateOut.empty() && !FolderExists(o.stateOut, "--state-out")) return 2;
    if (!GlWindow::DisplayAvailable()) {
        std::fprintf(stderr,
                     "runshot: there is no display to play on; set DISPLAY (or WAYLAND_DISPLAY), or play "
                     "headless: runshot simulate --autoplay --levels 3\n");
        return 2;
    }
    Engine engine;
    GameSetup setup(engine, shared, GameSetup::WithoutLevels::PlayDemo);
    if (!setup.Ready()) return 1;
    if (!WriteStoredValues(o.stored, "play")) return 2;
    const PlaySession session;
    GlWindow window;
    if (!window.Open(o.width, o.height, false, true)) return 1;
    GlRenderer renderer;
    if (!renderer.Init()) {
        std::fprintf(stderr, "runshot: the renderer could not start\n");
        return 1;
    }
    SafeAreaInsets insets;
    insets.top = o.safeTop;
    insets.bottom = o.safeBottom;
    SetSafeAreaInsets(insets);
    SdlRumbleDevice rumble;  // outlives the attachment below, which detaches it first
    const RumbleAttachment attached(rumble, window);
    SdlAudioDevice speakers;  // outlives the attachment below, which detaches it first
    const SoundAttachment sound(speakers, !o.mute);
    if (o.scene >= engine.SceneCount()) {
        std::fprintf(stderr, "runshot: no scene %d (the list has %d)\n", o.scene, engine.SceneCount());
        return 1;
    }
    // A level's game manager goes on to the stored level: to play scene N, N is stored as the
    // level to go on from (the boot scene, 0, goes to the stored one).
    if (o.scene > 0 && !setup.PlaysDemo()) kProgress.levelScene.Set(o.scene);
    const int first = o.scene >= 0 ? o.scene : 0;
    const bool recording = !o.record.empty();
    const std::optional<std::uint64_t> given = ParseSeed(o.seed);
    const std::uint64_t seed = given ? *given : std::random_device{}();
    if (recording || given) Random::InitState(seed);
    // The development overlay, with --dev: F1 shows it.
    std::unique_ptr<DevOverlay> overlay;
#ifdef RUNSHOT_HAS_IMGUI
    if (Input::DevelopmentKeys()) {
        overlay = std::make_unique<DevOverlay>(engine, window, false);
        window.FilterEventsWith([&overlay](const SDL_Event& e) { return overlay->HandleEvent(e); });
        renderer.SetOverlay([&overlay](const Mat4& vp, Vec2 pixels) { overlay->Draw(vp, pixels); });
    }
#endif
    std::unique_ptr<LevelWatch> watch;
    if (o.watch)
        watch = std::make_unique<LevelWatch>(engine, AssetPaths::FromEnvironment(), TuningFilePath(shared));
    WindowRun run(engine, window, renderer, o, shared.verbose > 0, watch.get(), overlay.get());
    if (recording) run.Recorder().Begin(seed, first, TuningInForce(shared), Input::DevelopmentKeys());
    if (!setup.StartScene(first)) return 1;
    while (run.Step() && !setup.LoadFailed()) {
    }
    if (recording) {
        if (!run.Recorder().Write(o.record, run.FixedStep().FrameIndex())) return 1;
        std::fprintf(stderr, "runshot: recorded %ld frames (%zu inputs) to %s\n",
                     run.FixedStep().FrameIndex(), run.Recorder().InputCount(), o.record.c_str());
    }
    if (!o.stateOut.empty()) {
        nlohmann::json state = run.FixedStep().State();
        if (!recording) state["seconds"] = std::round(run.Played() * 1000.0) / 1000.0;
        std::string why;
        if (!WriteOutputFile(o.stateOut, state.dump(2) + "\n", why)) {
            std::fprintf(stderr, "runshot: could not write the state to %s (%s)\n", o.stateOut.c_str(),
                         why.c_str());
            return 1;
        }
    }
    return setup.LoadFailed() ? kExitFailed : kExitDone;
}

const AppCommandRegistration kPlay{AppCommand{
    "play",
    "Play the game in a window (Escape is the back key: it pauses a running level and quits from the start "
    "screen; closing the window quits)",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        auto opts = std::make_shared<PlayOptions>();
        sub.add_option("--scene", opts->scene,
                       "Scene index to play (stored as the level to go on from; default: the stored one)")
            ->check(CLI::NonNegativeNumber);
        sub.add_option("--width", opts->width, "Window width")->check(CLI::Range(64, 8192));
        sub.add_option("--height", opts->height, "Window height")->check(CLI::Range(64, 8192));
        sub.add_option("--frames", opts->frames, "Quit after this many frames (0: play until closed)")
            ->check(CLI::NonNegativeNumber);
        sub.add_option("--safe-top", opts->safeTop, "Pixels a notch covers at the top (the safe area)")
            ->check(CLI::NonNegativeNumber);
        sub.add_option("--safe-bottom", opts->safeBottom, "Pixels a home bar covers at the bottom")
            ->check(CLI::NonNegativeNumber);
        sub.add_flag("--mute", opts->mute, "Play without sound (the stored sound setting is left as it is)");
        CLI::Option* watch = sub.add_flag(
            "--watch", opts->watch,
            "Reload the level when its scene file, a template it uses or the tuning file is saved (a file "
            "that does not validate shows its fault on screen, and the level plays on)");
        sub.add_option(
               "--record", opts->record,
               "Record the run's inputs to this file, with the seed and stored progress it starts "
               "from; `runshot simulate --replay FILE` plays it back (the game steps at a fixed 1/60 s "
               "meanwhile)")
            ->excludes(watch);
        sub.add_option("--state-out", opts->stateOut,
                       "At the end, write where the game stands (as `simulate` prints it) to this file");
        sub.add_option("--seed", opts->seed,
                       "Seed of the random numbers, 0 to 18446744073709551615 (recording: a fresh one "
                       "unless given)")
            ->check(SeedText());
        AddStoredValueOptions(sub, opts->stored);
        return [opts, &shared]() -> int { return Play(*opts, shared); };
    }}};

}  // namespace
}  // namespace rs
#endif
