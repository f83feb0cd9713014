#pragma once
// A game controller's rumble through SDL2. Start() opens the first connected controller that can
// rumble; HandleEvent() follows controllers being plugged in and pulled out (the window forwards
// SDL_CONTROLLERDEVICEADDED / REMOVED). Attach it with Services::SetRumbleDevice and detach it
// before it is destroyed.
#include "platform/services/RumbleDevice.h"

struct _SDL_GameController;
union SDL_Event;

namespace rs {

class SdlRumbleDevice : public RumbleDevice {
  public:
    SdlRumbleDevice() = default;
    ~SdlRumbleDevice() override;
    SdlRumbleDevice(const SdlRumbleDevice&) = delete;
    SdlRumbleDevice& operator=(const SdlRumbleDevice&) = delete;

    // Starts SDL's game controller support. false (logged) when it cannot start; the device then
    // stays disconnected and the game plays on without rumble.
    bool Start();
    // Opens or closes a controller for a device event; true when the event was one.
    bool HandleEvent(const SDL_Event& event);

    bool Connected() const override;
    void Rumble(const RumblePulse& pulse) override;

  private:
    void OpenFirst();
    bool Open(int deviceIndex);
    void Close();

    _SDL_GameController* controller_ = nullptr;
    int instanceId_ = -1;
    bool started_ = false;
};

}  // namespace rs
