// runshot play: the game in a window, at the real frame time, with sound (unless --mute). A
// connected game controller rumbles with the game's haptics. With --record FILE the run's inputs
// are written as a script that `runshot simulate --replay FILE` plays back to the same state.
#ifdef RUNSHOT_HAS_WINDOW
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/AppCommand.h"
#include "app/DemoScene.h"
#include "app/GameSetup.h"
#include "app/InputRecorder.h"
#include "app/Simulation.h"
#include "app/StoredValues.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/JsonFile.h"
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
    int frames = 0;     // 0: until the window is closed
    bool mute = false;  // no sound device is opened
    StoredValues stored;
    std::string record;    // the run's inputs go to this file, as a script `simulate --replay` reads
    std::string stateOut;  // where the game stands at the end goes to this file
    long long seed = -1;   // < 0: the random numbers as they come (a fresh seed when recording)
};

// The tuning values in force, from the --tuning file or the data folder's: a recording carries
// them, so that its replay plays by the same numbers. Null when there are none.
nlohmann::json TuningInForce(const AppOptions& shared) {
    std::filesystem::path file = shared.tuningFile;
    if (file.empty()) {
        const std::filesystem::path data = DataDirectory::Resolve(shared.dataDir);
        if (data.empty()) return nullptr;
        file = data / DataDirectory::kTuningFileName;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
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

int Play(const PlayOptions& o, const AppOptions& shared) {
    if (!o.record.empty() && !FolderExists(o.record, "--record")) return 2;
    if (!o.stateOut.empty() && !FolderExists(o.stateOut, "--state-out")) return 2;
    Engine engine;
    GameSetup setup(engine, shared, GameSetup::WithoutLevels::PlayDemo);
    if (!setup.Ready()) return 1;
    if (!WriteStoredValues(o.stored, "play")) return 2;
    GlWindow window;
    if (!window.Open(o.width, o.height, false, true)) return 1;
    GlRenderer renderer;
    if (!renderer.Init()) {
        std::fprintf(stderr, "runshot: the renderer could not start\n");
        return 1;
    }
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
    if (o.scene > 0 && !setup.PlaysDemo()) Services::Prefs().SetInt("LevelPref", o.scene);
    const int first = o.scene >= 0 ? o.scene : 0;
    // Recording, the game steps at the headless run's fixed 1/60 s whatever the window's frame time,
    // so that the replay goes through the very same frames.
    const bool recording = !o.record.empty();
    const std::uint64_t seed = o.seed >= 0 ? static_cast<std::uint64_t>(o.seed) : std::random_device{}();
    if (recording || o.seed >= 0) Random::InitState(seed);
    InputRecorder recorder;
    if (recording) recorder.Begin(seed, first, TuningInForce(shared));
    if (!engine.LoadSceneNow(first)) {
        std::fprintf(stderr, "runshot: scene %d could not be loaded\n", first);
        return 1;
    }
    Simulation fixedStep(engine, SimulationOptions{}, {});
    FrameRateReport report;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double played = 0;
    for (int frame = 0; window.PumpEvents() && (o.frames == 0 || frame < o.frames); ++frame) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        if (recording) {
            recorder.BeforeFrame(fixedStep.FrameIndex());
            fixedStep.Frame();
            recorder.AfterFrame(fixedStep.FrameIndex() - 1);
        } else {
            engine.Frame(dt < 0.1f ? dt : 0.1f);
            played += dt < 0.1f ? dt : 0.1f;
        }
        if (Scene* s = engine.ActiveScene()) renderer.Draw(*s, window.DrawableSize());
        window.Swap();  // and waits out the rest of the frame: 60 frames per second at most
        if (shared.verbose && frame > 0) report.Frame(dt);
    }
    if (recording) {
        if (!recorder.Write(o.record, fixedStep.FrameIndex())) return 1;
        std::fprintf(stderr, "runshot: recorded %ld frames (%zu inputs) to %s\n", fixedStep.FrameIndex(),
                     recorder.InputCount(), o.record.c_str());
    }
    if (!o.stateOut.empty()) {
        nlohmann::json state = fixedStep.State();
        if (!recording) state["seconds"] = std::round(played * 1000.0) / 1000.0;
        std::ofstream out(o.stateOut);
        out << state.dump(2) << "\n";
        out.close();
        if (!out) {
            std::fprintf(stderr, "runshot: could not write the state to %s\n", o.stateOut.c_str());
            return 1;
        }
    }
    return 0;
}

const AppCommandRegistration kPlay{AppCommand{
    "play", "Play the game in a window (Escape or closing the window quits)",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        auto opts = std::make_shared<PlayOptions>();
        sub.add_option("--scene", opts->scene,
                       "Scene index to play (stored as the level to go on from; default: the stored one)")
            ->check(CLI::NonNegativeNumber);
        sub.add_option("--width", opts->width, "Window width")->check(CLI::Range(64, 8192));
        sub.add_option("--height", opts->height, "Window height")->check(CLI::Range(64, 8192));
        sub.add_option("--frames", opts->frames, "Quit after this many frames (0: play until closed)")
            ->check(CLI::NonNegativeNumber);
        sub.add_flag("--mute", opts->mute, "Play without sound (the stored sound setting is left as it is)");
        sub.add_option(
            "--record", opts->record,
            "Record the run's inputs to this file, with the seed and stored progress it starts "
            "from; `runshot simulate --replay FILE` plays it back (the game steps at a fixed 1/60 s "
            "meanwhile)");
        sub.add_option("--state-out", opts->stateOut,
                       "At the end, write where the game stands (as `simulate` prints it) to this file");
        sub.add_option("--seed", opts->seed,
                       "Seed of the random numbers (recording: a fresh one unless given)")
            ->check(CLI::NonNegativeNumber);
        AddStoredValueOptions(sub, opts->stored);
        return [opts, &shared]() -> int { return Play(*opts, shared); };
    }}};

}  // namespace
}  // namespace rs
#endif
