#pragma once
#include <functional>

#include "platform/core/Math.h"
#include "platform/render/FramePacer.h"

struct SDL_Window;
union SDL_Event;

namespace rs {

class SdlRumbleDevice;

// The SDL2 window with an OpenGL ES 3.0 context; it feeds the pointer, keys and the screen size
// to Input. Frames are capped at the game's target frame rate (60 when none is set): by vsync where
// the driver honours it, and always by a timed sleep after the swap, since a swap interval that is
// accepted may still not wait (software GL, a virtual display, a 120 Hz monitor).
class GlWindow {
  public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Whether windows can be shown here: false where SDL could only draw offscreen (no display).
    static bool DisplayAvailable();
    // false (with a log line and a message on stderr) when no window or context can be made.
    bool Open(int width, int height, bool hidden, bool vsync);
    Vec2 DrawableSize() const;
    // Handles pending events: the pointer, touches and keys go to Input, the app's lifecycle to
    // AppLifecycle (Escape and a phone's back key are its back key). False once the window is
    // closed or the game asked to quit.
    bool PumpEvents();
    // Shows the frame, then sleeps what is left of the frame's period (unless not paced).
    void Swap();
    // Sleeps until an event comes (at most `milliseconds`), leaving it for PumpEvents.
    void WaitForEvents(int milliseconds);
    // Off where something else paces the frames (a browser's animation frames): Swap never sleeps.
    void SetPaced(bool paced) { paced_ = paced; }
    // The window's size in screen units (a page's canvas follows its layout).
    void Resize(int width, int height);
    bool VsyncOn() const { return vsync_; }
    // Controllers plugged in or pulled out are passed to `device` (null: to nobody).
    void ForwardControllersTo(SdlRumbleDevice* device) { rumble_ = device; }
    // Every event goes to `filter` first (a debug view over the game); one it answers true for is
    // its own and does not reach the game. Null: none.
    using EventFilter = std::function<bool(const SDL_Event&)>;
    void FilterEventsWith(EventFilter filter) { filter_ = std::move(filter); }
    // For what draws into the same window (the debug view's own renderer).
    SDL_Window* Handle() const { return window_; }
    void* Context() const { return context_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool pointerDown_ = false;
    bool vsync_ = false;
    bool paced_ = true;
    SdlRumbleDevice* rumble_ = nullptr;
    EventFilter filter_;
    FramePacer pacer_;
};

}  // namespace rs
