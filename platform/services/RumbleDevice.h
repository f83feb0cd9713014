#pragma once
// Something that can rumble: a connected game controller, implemented by the window code (SDL2).
// The services only call through this interface, so the engine library needs no SDL.
#include <cstdint>

namespace rs {

// One rumble: motor strengths from 0 to 1 and a length.
struct RumblePulse {
    float lowMotor = 0.0f;
    float highMotor = 0.0f;
    std::uint32_t milliseconds = 0;
};

class RumbleDevice {
  public:
    virtual ~RumbleDevice();
    // True while a controller that can rumble is connected.
    virtual bool Connected() const = 0;
    virtual void Rumble(const RumblePulse& pulse) = 0;
};

}  // namespace rs
