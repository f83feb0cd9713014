#pragma once
// The sound card through SDL2: stereo float frames at the mixer's rate, pulled on SDL's audio
// thread in buffers of kBufferFrames (SDL converts when the card wants another format). With
// SDL_AUDIODRIVER=dummy it plays to nowhere at the real rate, which is how tests run it.
#include <cstdint>

#include "platform/audio/AudioDevice.h"

namespace rs {

class SdlAudioDevice : public AudioDevice {
  public:
    static constexpr int kBufferFrames = 512;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(AudioSource& source, int sampleRate) override;
    void Close() override;
    bool IsOpen() const override { return device_ != 0; }
    const char* Name() const override { return "SDL audio"; }
    void SetPaused(bool paused) override;
    bool Paused() const { return paused_; }
    // The SDL driver in use ("pulseaudio", "alsa", "dummy"), "" when closed.
    const char* DriverName() const;

  private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    AudioSource* source_ = nullptr;
    std::uint32_t device_ = 0;
    bool paused_ = false;
};

}  // namespace rs
