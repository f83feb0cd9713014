#pragma once
// Mixes the game's sound effects. The frame thread posts "play clip C at volume v and pitch p"
// into a fixed-size lock-free queue; the audio thread drains it at the start of every Mix into a
// fixed set of voices (when all are busy the oldest is taken over) and adds up the clips playing.
// Nothing here allocates or locks once the clips are set, and the frame thread never waits.
//
// Posts of one clip stamped with the same game frame become one voice that plays a little louder
// for each extra post: a volley of six shots in one frame is one fuller shot, not six summed.
// The sum passes a headroom gain and a soft limiter, so the output never reaches full scale.
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SpscQueue.h"

namespace rs {

struct SoundPost {
    int clip = -1;
    float volume = 1.0f;      // 0..1
    float pitch = 1.0f;       // playback rate: 2 is an octave up and half as long
    std::uint32_t frame = 0;  // the game frame it was posted in
};

class Mixer : public AudioSource {
  public:
    static constexpr int kChannels = 2;
    static constexpr int kVoices = 16;
    static constexpr int kMaxClips = 32;
    static constexpr std::size_t kQueueCapacity = 256;
    static constexpr float kHeadroom = 0.7f;      // gain on the sum before the limiter
    static constexpr float kLimitFrom = 0.6f;     // the limiter leaves quieter samples as they are
    static constexpr float kRepeatBoost = 0.25f;  // each merged post adds this much of its volume
    static constexpr float kRepeatCap = 1.75f;    // a merged voice stays below this times its loudest post
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;

    explicit Mixer(int sampleRate = 48000);
    int SampleRate() const { return sampleRate_; }

    // Set-up, while no device pulls: gives clip `id` its sound (an empty clip makes it silent) and
    // stops what still plays the old one. False (logged) for an id out of range or a clip with a
    // bad rate or samples.
    bool SetClip(int id, AudioClip clip);
    const AudioClip* Clip(int id) const;

    // Frame thread. False when the queue is full (the post is dropped and counted).
    bool Post(const SoundPost& post);
    // Silences the output at the next Mix and drops what plays or waits; posts made while muted
    // never play.
    void SetMuted(bool muted) { muted_.store(muted, std::memory_order_release); }
    bool Muted() const { return muted_.load(std::memory_order_acquire); }
    std::uint64_t Dropped() const { return dropped_; }
    // Drops every waiting post and stops every voice. Only while no device pulls.
    void Reset();

    // Audio thread.
    void Mix(float* out, int frames) override;
    // Voices playing, as the audio thread last left them (read it there, or while no device pulls).
    int ActiveVoices() const;
    // Stereo frames mixed since the start (any thread).
    std::uint64_t FramesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

    // The soft limiter: the identity up to kLimitFrom, then a smooth bend that never reaches 1.
    static float Limit(float x);

  private:
    struct Voice {
        const AudioClip* clip = nullptr;
        int clipId = -1;
        double position = 0.0;
        double step = 1.0;
        float volume = 0.0f;
        float loudestPost = 0.0f;
        std::uint32_t frame = 0;
        std::uint64_t order = 0;  // when it started: the smallest is the oldest
        bool active = false;
    };

    void Drain();
    void Start(const SoundPost& post);
    static void MixVoice(Voice& voice, float* out, int frames);

    int sampleRate_;
    std::array<AudioClip, kMaxClips> clips_;
    SpscQueue<SoundPost, kQueueCapacity> queue_;
    std::atomic<bool> muted_{false};
    std::uint64_t dropped_ = 0;  // frame thread only

    // Audio thread only.
    std::array<Voice, kVoices> voices_{};
    std::uint64_t started_ = 0;
    std::atomic<std::uint64_t> framesMixed_{0};
};

}  // namespace rs
