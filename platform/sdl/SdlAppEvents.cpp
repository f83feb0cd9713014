/*
 * Translates SDL window, app and key events into AppEvent values, and sets the orientation hint.
 * AppEventOf writes `out` just when it returns true, so a caller must not read it after false.
 * Minimizing and restoring a window give the same Background and Foreground as a phone's app
 * events.
 */
#include "platform/sdl/SdlAppEvents.h"

namespace rs {

bool AppEventOf(const SDL_Event& e, AppEvent& out) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out = AppEvent::FocusLost;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out = AppEvent::FocusGained;
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:  // a desktop's way to the background
                    out = AppEvent::Background;
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    out = AppEvent::Foreground;
                    return true;
                default:
                    return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            out = AppEvent::Background;
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            out = AppEvent::Foreground;
            return true;
        case SDL_APP_TERMINATING:
            out = AppEvent::Terminating;
            return true;
        case SDL_APP_LOWMEMORY:
            out = AppEvent::LowMemory;
            return true;
        case SDL_RENDER_DEVICE_RESET:
            out = AppEvent::GraphicsReset;
            return true;
        case SDL_KEYDOWN:
            // Holding the key down makes SDL send repeated key-downs; without this check one long
            // press would count as several Back events.
            if (e.key.repeat) return false;
            if (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE) {
                out = AppEvent::Back;
                return true;
            }
            return false;
        default:
            return false;
    }
}

void RequestPortrait() {
    // The hint is a space-separated list of the orientations allowed; both landscape ones are left
    // out.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
}

}  // namespace rs
