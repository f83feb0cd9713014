/*
 * Owns the SDL window and its GL ES context, and carries what happens to them to the rest of the
 * program. Open must succeed before the event and swap calls are of use. After that a main loop
 * calls PumpEvents, which turns SDL events into Input calls and lifecycle posts, draws, and then
 * calls Swap, which shows the frame and may hold the loop to the target rate. Positions reach
 * Input in drawable pixels with y upwards.
 */
#include "platform/render/gl/GlWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/gl/SdlRumbleDevice.h"
#include "platform/sdl/SdlAppEvents.h"

namespace rs {

GlWindow::~GlWindow() {
    // The context goes first, while the window it was made for still exists.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlWindow::DisplayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    // A desktop session says where its display is; without one SDL would only draw offscreen
    // (and the display libraries it tries say so on stderr). A driver asked for is SDL's to judge.
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Copied before the subsystem stops, since the string belongs to the driver. Stopping it
    // balances the start above, as SDL counts them.
    const std::string name = driver ? driver : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return !name.empty() && name != "offscreen" && name != "dummy";
}

bool GlWindow::Open(int width, int height, bool hidden, bool vsync) {
    // Hints and attributes are only read when the driver, window or context is made, so they must
    // be set beforehand.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    RequestPortrait();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "runshot: no video: %s\n", SDL_GetError());
        Log::Printf("window: SDL video could not start: %s", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (hidden ? SDL_WINDOW_HIDDEN : 0);
    window_ =
        SDL_CreateWindow("Runshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {  // no multisampling available: try without
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ =
            SDL_CreateWindow("Runshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (!window_) {
        std::fprintf(stderr, "runshot: no window: %s\n", SDL_GetError());
        Log::Printf("window: could not be made: %s", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::fprintf(stderr, "runshot: no OpenGL ES 3.0 context: %s\n", SDL_GetError());
        Log::Printf("window: no OpenGL ES 3.0 context: %s", SDL_GetError());
        return false;
    }
    // Multisampling costs software GL (Mesa's llvmpipe, softpipe) more than it is worth: start
    // again without it there.
    int samples = 0;
    // Asks what was really granted, which can differ from the 4 requested.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    if (samples > 0 &&
        (renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos)) {
        // The pixel format, samples included, is fixed when a window is made, so the window has to
        // be replaced along with the context.
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ =
            SDL_CreateWindow("Runshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        // Without a window the context becomes null too, so the destructor never meets the handles
        // deleted above.
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (!context_) {
            std::fprintf(stderr, "runshot: no OpenGL ES 3.0 context: %s\n", SDL_GetError());
            Log::Printf("window: no OpenGL ES 3.0 context: %s", SDL_GetError());
            return false;
        }
        Log::Printf("window: software GL (%s): multisampling is off", renderer.c_str());
    }
    // True only if vsync was asked for and the driver accepted it; SDL returns 0 on success.
    vsync_ = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    Input::SetScreenSize(DrawableSize());
    return true;
}

Vec2 GlWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool GlWindow::PumpEvents() {
    bool open = true;
    SDL_Event e;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 drawable = DrawableSize();
    // Mouse events come in window units, which on high-density screens are larger than pixels.
    // With a 400 x 800 window and an 800 x 1600 drawable the ratio is 2, and a click at (100, 200)
    // becomes (200, 1600 - 400) = (200, 1200). A size of 0 is replaced by 1 to avoid dividing by
    // it.
    const Vec2 ratio(drawable.x / static_cast<float>(ww > 0 ? ww : 1),
                     drawable.y / static_cast<float>(wh > 0 ? wh : 1));
    auto mouse = [&](int x, int y) {
        return Vec2(static_cast<float>(x) * ratio.x, drawable.y - static_cast<float>(y) * ratio.y);
    };
    while (SDL_PollEvent(&e)) {
        // Lifecycle events are posted before the filter sees them, so it cannot hold them back;
        // nor can it swallow SDL_QUIT.
        if (AppEvent app; AppEventOf(e, app)) AppLifecycle::Post(app);
        if (filter_ && e.type != SDL_QUIT && filter_(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Input::SetScreenSize(DrawableSize());
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also sends touches as mouse events; they are skipped here because the finger
                // events below already report them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                pointerDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                Input::FeedPointer(pointerDown_, mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::FeedPointer(pointerDown_, mouse(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                // Finger positions run from 0 to 1 with y downwards: (0.25, 0.25) on an 800 x 1600
                // drawable is (200, 1200).
                Input::FeedFinger(static_cast<std::int64_t>(e.tfinger.fingerId),
                                  e.type == SDL_FINGERDOWN ? Input::Finger::Down
                                  : e.type == SDL_FINGERUP ? Input::Finger::Up
                                                           : Input::Finger::Move,
                                  Vec2(e.tfinger.x * drawable.x, (1.0f - e.tfinger.y) * drawable.y));
                break;
            case SDL_KEYDOWN: {
                // Holding a key down feeds it once, not again with every repeat.
                if (e.key.repeat) break;
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_SPACE)
                    Input::FeedKey(Key::Space);
                else if (k >= SDLK_a && k <= SDLK_z)
                    Input::FeedKey(static_cast<char>(std::toupper(static_cast<int>(k))));
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                if (rumble_) rumble_->HandleEvent(e);
                break;
            default:
                break;
        }
    }
    return open && !AppLifecycle::QuitRequested();
}

void GlWindow::WaitForEvents(int milliseconds) {
    // With a null pointer the event stays in the queue, so the next PumpEvents still handles it.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
    if (!paced_) return;
    // Read on every frame, so a changed target rate takes effect at the next swap.
    pacer_.SetRate(Time::TargetFrameRate());
    pacer_.Pace();
}

void GlWindow::Resize(int width, int height) {
    // Without a window, or with a side below 1, the call is ignored.
    if (!window_ || width < 1 || height < 1) return;
    SDL_SetWindowSize(window_, width, height);
    Input::SetScreenSize(DrawableSize());
}

}  // namespace rs
