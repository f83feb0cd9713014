#pragma once
// Sound that is only recorded: for tests. Clips are accepted and not kept.
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace rs {

class RecordingAudio : public Audio {
  public:
    bool SetClip(int id, AudioClip) override {
        if (id >= 0 && id < kMaxSounds) return true;
        Log::Printf("audio: sound %d is out of range (0 to %d)", id, kMaxSounds - 1);
        return false;
    }
    void Play(int id, float volume = 1.0f, float pitch = 1.0f) override { Record(id, volume, pitch); }
};

}  // namespace rs
