// runshot play: the game in a window, at the real frame time, with sound (unless --mute). A
// connected game controller rumbles with the game's haptics.
#ifdef RUNSHOT_HAS_WINDOW
#include <SDL.h>

#include <cstdio>
#include <memory>

#include "app/AppCommand.h"
#include "app/DemoScene.h"
#include "app/GameSetup.h"
#include "app/StoredValues.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/SdlRumbleDevice.h"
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
};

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
    Engine engine;
    GameSetup setup(engine, shared, GameSetup::WithoutLevels::PlayDemo);
    if (!setup.Ready()) return 1;
    if (!WriteStoredValues(o.stored, "play")) return 2;
    GlWindow window;
    if (!window.Open(o.width, o.height, false, true)) return 1;
    GlRenderer renderer;
    if (!renderer.Init("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")) {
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
    if (!engine.LoadSceneNow(first)) {
        std::fprintf(stderr, "runshot: scene %d could not be loaded\n", first);
        return 1;
    }
    FrameRateReport report;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (int frame = 0; window.PumpEvents() && (o.frames == 0 || frame < o.frames); ++frame) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        engine.Frame(dt < 0.1f ? dt : 0.1f);
        if (Scene* s = engine.ActiveScene()) renderer.Draw(*s, window.DrawableSize());
        window.Swap();  // and waits out the rest of the frame: 60 frames per second at most
        if (shared.verbose && frame > 0) report.Frame(dt);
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
        AddStoredValueOptions(sub, opts->stored);
        return [opts, &shared]() -> int { return Play(*opts, shared); };
    }}};

}  // namespace
}  // namespace rs
#endif
