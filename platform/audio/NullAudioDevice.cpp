/*
 * Keeps a pointer to the opened source and forwards Pull to its Mix; with no source, two zeros go
 * out per frame.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>

namespace rs {

bool NullAudioDevice::Open(AudioSource& source, int sampleRate) {
    source_ = &source;
    sampleRate_ = sampleRate;
    return true;
}

void NullAudioDevice::Pull(float* out, int frames) {
    if (frames <= 0) return;
    if (source_) {
        source_->Mix(out, frames);
    } else {
        std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    }
}

}  // namespace rs
