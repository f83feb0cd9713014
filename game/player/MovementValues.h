#pragma once
#include <string>

#include "platform/core/Math.h"

namespace rs {

// One movement preset that designers edit; preset 0 is the one in use.
struct MovementValues {
    std::string movementType;
    float sensitivity = 0;  // sideways world units per full screen width of drag
    float speed = 0;        // forward world units per second
    Vec2 clamp{0, 0};       // lowest (x) and highest (y) world x
};

}  // namespace rs
