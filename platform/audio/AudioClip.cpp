/*
 * Finds a clip's peak by comparing sample magnitudes, starting from zero.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

namespace rs {

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples) peak = std::fmax(peak, std::fabs(s));
    return peak;
}

}  // namespace rs
