#pragma once
#include <cstdint>

namespace rs {

// How a rotation tween turns.
enum class RotateMode : std::uint8_t {
    Fast,           // the shortest way to the target rotation
    FastBeyond360,  // Euler angles by the full difference, so 0 -> 420 turns 420 degrees
    LocalAxisAdd    // the Euler amount is added about the object's own axes
};

}  // namespace rs
