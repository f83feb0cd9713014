// runshot play: the game in a window, at the real frame time, with sound (unless --mute). A
// connected game controller rumbles with the game's haptics.
#ifdef RUNSHOT_HAS_WINDOW
#include <SDL.h>

#include <cstdio>
#include <memory>

#include "app/AppCommand.h"
#include "app/DemoScene.h"
#include "app/GameSetup.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/SdlRumbleDevice.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

struct PlayOptions {
    int scene = -1;
    int width = 540;
    int height = 960;
    int frames = 0;     // 0: until the window is closed
    bool mute = false;  // no sound device is opened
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
    const int first = o.scene >= 0 ? o.scene : 0;
    if (!engine.LoadSceneNow(first)) {
        std::fprintf(stderr, "runshot: no scene %d (the list has %d)\n", first, engine.SceneCount());
        return 1;
    }
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (int frame = 0; window.PumpEvents() && (o.frames == 0 || frame < o.frames); ++frame) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        engine.Frame(dt < 0.1f ? dt : 0.1f);
        if (Scene* s = engine.ActiveScene()) renderer.Draw(*s, window.DrawableSize());
        window.Swap();
        if (!window.VsyncOn()) {  // hold the frame rate the game asked for (60 by default)
            const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
            const double wait = 1.0 / fps - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    return 0;
}

const AppCommandRegistration kPlay{AppCommand{
    "play", "Play the game in a window (Escape or closing the window quits)",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        auto opts = std::make_shared<PlayOptions>();
        sub.add_option("--scene", opts->scene, "Scene index to start in");
        sub.add_option("--width", opts->width, "Window width")->check(CLI::Range(64, 8192));
        sub.add_option("--height", opts->height, "Window height")->check(CLI::Range(64, 8192));
        sub.add_option("--frames", opts->frames, "Quit after this many frames (0: play until closed)")
            ->check(CLI::NonNegativeNumber);
        sub.add_flag("--mute", opts->mute, "Play without sound (the stored sound setting is left as it is)");
        return [opts, &shared]() -> int { return Play(*opts, shared); };
    }}};

}  // namespace
}  // namespace rs
#endif
