#pragma once
// A device with no sound card behind it: it always opens and has no thread. Nothing is mixed
// unless someone calls Pull, which mixes on the caller's thread (tests, writing sound files).
#include "platform/audio/AudioDevice.h"

namespace rs {

class NullAudioDevice : public AudioDevice {
  public:
    bool Open(AudioSource& source, int sampleRate) override;
    void Close() override { source_ = nullptr; }
    bool IsOpen() const override { return source_ != nullptr; }
    const char* Name() const override { return "null"; }
    int SampleRate() const { return sampleRate_; }

    // Mixes `frames` stereo frames into `out` as a sound card would; silence when closed.
    void Pull(float* out, int frames);

  private:
    AudioSource* source_ = nullptr;
    int sampleRate_ = 0;
};

}  // namespace rs
