#pragma once
#include <cstdint>

namespace rs {

// Seedable uniform random numbers (xoshiro128**), the same sequence on every machine.
class Random {
  public:
    static void InitState(std::uint64_t seed);
    // A whole number in [min, max); max itself is never drawn. Answers min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
};

}  // namespace rs
