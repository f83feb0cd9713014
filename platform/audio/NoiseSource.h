#pragma once
// Sound's own random numbers (xorshift32): noise for the synthesizer and small pitch variations.
// Kept apart from the game's Random, so sound never changes what a seeded run does.
#include <cstdint>

namespace rs {

struct NoiseSource {
    std::uint32_t state = 0x2545F491u;  // never 0

    // A value in [-1, 1).
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

}  // namespace rs
