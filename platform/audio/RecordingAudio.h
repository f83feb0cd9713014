#pragma once
// Sound that is only recorded: for tests. Clips are accepted and not kept.
#include "platform/audio/Audio.h"

namespace rs {

class RecordingAudio : public Audio {
  public:
    bool SetClip(int id, AudioClip) override { return id >= 0 && id < kMaxSounds; }
    void Play(int id, float volume = 1.0f, float pitch = 1.0f) override { Record(id, volume, pitch); }
};

}  // namespace rs
