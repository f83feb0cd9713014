#pragma once
// SDL's window and app events as the app's lifecycle sees them (AppLifecycle).
#include <SDL.h>

#include "platform/core/AppLifecycle.h"

namespace rs {

// False for an event that is no part of the lifecycle.
bool AppEventOf(const SDL_Event& event, AppEvent& out);
// Asks SDL for a portrait screen, upright or upside down (before the window is made).
void RequestPortrait();

}  // namespace rs
