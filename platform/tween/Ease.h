#pragma once
#include <cstdint>

namespace rs {

// Standard easing shapes of a tween's progress.
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    OutElastic,
    OutBounce
};

// The ease of every tween that is not given one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress of t in [0, 1]: exactly 0 at 0 and exactly 1 at 1 (OutBack and OutElastic
// overshoot in between). t outside [0, 1] is clamped.
float ApplyEase(Ease ease, float t);

}  // namespace rs
