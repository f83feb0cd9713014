#pragma once
// The game's haptics: every pulse is recorded, and rumbles the device when one is set and
// connected and vibration is on (SetEnabled). The device is not owned; the window code sets it and clears it
// before it goes.
#include "platform/services/Haptics.h"
#include "platform/services/RumbleDevice.h"

namespace rs {

class RumbleHaptics : public Haptics {
  public:
    explicit RumbleHaptics(RumbleDevice* device = nullptr) : device_(device) {}
    void SetDevice(RumbleDevice* device) { device_ = device; }
    RumbleDevice* Device() const { return device_; }
    void Play(HapticPattern pattern) override;

    // How each pattern feels on a controller.
    static RumblePulse PulseFor(HapticPattern pattern);

  private:
    RumbleDevice* device_ = nullptr;
};

}  // namespace rs
