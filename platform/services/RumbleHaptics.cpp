/*
 * Maps a haptic pattern to fixed motor strengths and a length, then passes that pulse to the
 * device.
 */
#include "platform/services/RumbleHaptics.h"

namespace rs {

RumblePulse RumbleHaptics::PulseFor(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Light:
            return {0.15f, 0.35f, 25};
        case HapticPattern::Medium:
            return {0.45f, 0.6f, 45};
        case HapticPattern::Success:
            return {0.5f, 0.9f, 180};
        case HapticPattern::Failure:
            return {1.0f, 0.3f, 350};
    }
    // A value outside the four cases gives a pulse with no strength and no length.
    return {};
}

void RumbleHaptics::Play(HapticPattern pattern) {
    Record(pattern);
    if (Enabled() && device_ && device_->Connected()) device_->Rumble(PulseFor(pattern));
}

}  // namespace rs
