/*
 * Keeps at most one rumble-capable SDL game controller open and drives its motors. Start brings up
 * the subsystem and looks for a usable controller; HandleEvent then opens one that arrives while
 * none is held, and looks for another when the held one leaves. controller_ and instanceId_ are
 * set and cleared together.
 */
#include "platform/render/gl/SdlRumbleDevice.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace rs {

// The controller is closed before its subsystem is shut down.
SdlRumbleDevice::~SdlRumbleDevice() {
    Close();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumbleDevice::Start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Printf("rumble: game controllers are unavailable: %s", SDL_GetError());
        return false;
    }
    started_ = true;
    OpenFirst();
    return true;
}

void SdlRumbleDevice::OpenFirst() {
    const int n = SDL_NumJoysticks();
    // A controller that Open rejects leaves controller_ null, so the search goes on to the next.
    for (int i = 0; i < n && !controller_; ++i)
        if (SDL_IsGameController(i)) Open(i);
}

bool SdlRumbleDevice::Open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Printf("rumble: controller %d could not be opened: %s", deviceIndex, SDL_GetError());
        return false;
    }
    if (!SDL_GameControllerHasRumble(c)) {
        Log::Printf("rumble: '%s' cannot rumble", SDL_GameControllerName(c));
        SDL_GameControllerClose(c);
        return false;
    }
    controller_ = c;
    // Device indexes shift as controllers come and go, while the instance id stays with this one,
    // so a removal is matched by id.
    instanceId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    Log::Printf("rumble: using '%s'", SDL_GameControllerName(c));
    return true;
}

void SdlRumbleDevice::Close() {
    if (!controller_) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    instanceId_ = -1;
}

bool SdlRumbleDevice::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (started_ && !controller_) Open(e.cdevice.which);  // `which` is a device index here
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (controller_ && e.cdevice.which == instanceId_) {  // and an instance id here
            Log::Printf("rumble: '%s' went away", SDL_GameControllerName(controller_));
            Close();
            OpenFirst();  // another one may still be plugged in
        }
        return true;
    }
    return false;
}

bool SdlRumbleDevice::Connected() const {
    return controller_ && SDL_GameControllerGetAttached(controller_) == SDL_TRUE;
}

void SdlRumbleDevice::Rumble(const RumblePulse& pulse) {
    if (!Connected() || pulse.milliseconds == 0) return;
    // Clamped first so that the cast cannot overflow 16 bits; adding 0.5 rounds to the nearest
    // step, so 0.5 gives 32768 and 1 gives 65535.
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f); };
    SDL_GameControllerRumble(controller_, motor(pulse.lowMotor), motor(pulse.highMotor), pulse.milliseconds);
}

}  // namespace rs
