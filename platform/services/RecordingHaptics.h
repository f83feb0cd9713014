#pragma once
// Haptics that only keep the record: for tests, and for machines with nothing to rumble.
#include "platform/services/Haptics.h"

namespace rs {

class RecordingHaptics : public Haptics {
  public:
    void Play(HapticPattern pattern) override { Record(pattern); }
};

}  // namespace rs
