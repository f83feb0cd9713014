#pragma once
// The game's real sound: plays through a Mixer into a device. Until a device is attached it plays
// into its own null device, which nothing pulls: headless runs need no sound card, and posts
// beyond the mixer's queue are dropped there without cost. Each play is stamped with the game
// frame, so the mixer merges the same sound played more than once in one frame.
#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioDevice.h"

namespace rs {

class MixerAudio : public Audio {
  public:
    explicit MixerAudio(int sampleRate = 48000);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    int SampleRate() const override { return mixer_.SampleRate(); }
    // Refused (logged) while a device other than the built-in null one is open: the audio thread
    // reads the clips.
    bool SetClip(int id, AudioClip clip) override;
    void Play(int id, float volume = 1.0f, float pitch = 1.0f) override;
    void SetMuted(bool muted) override;
    void SetPaused(bool paused) override;

    // Closes the device in use and opens `device` (not owned; null: the built-in null device).
    // False (logged) when it cannot open: the null device is used instead. Detach a device
    // (AttachDevice(nullptr)) before destroying it.
    bool AttachDevice(AudioDevice* device);
    AudioDevice& Device() const { return *device_; }
    NullAudioDevice& BuiltInDevice() { return null_; }
    Mixer& mixer() { return mixer_; }

  private:
    Mixer mixer_;
    NullAudioDevice null_;
    AudioDevice* device_ = &null_;
};

}  // namespace rs
