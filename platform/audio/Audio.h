#pragma once
// The game's sound service: clips set once at start-up under small ids, then played by id. Play
// never blocks and never allocates. Every play is kept in a short record (the last kRecent in
// order and a total per id), muted or not, so tests can read what the game asked for.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rs {

struct PlayedSound {
    int id = -1;
    float volume = 0.0f;
    float pitch = 1.0f;
};

class Audio {
  public:
    static constexpr int kMaxSounds = 32;
    static constexpr std::size_t kRecent = 64;

    Audio();
    virtual ~Audio();
    virtual int SampleRate() const { return 48000; }
    // Set-up: gives sound `id` (0 to kMaxSounds - 1) its clip. False (logged) when refused.
    virtual bool SetClip(int id, AudioClip clip) = 0;
    // Plays sound `id` once; volume 0..1, pitch the playback rate (1 as made). Implementations
    // record it (Record) and then play it unless muted.
    virtual void Play(int id, float volume = 1.0f, float pitch = 1.0f) = 0;
    virtual void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const { return muted_; }
    // The app lost focus or went to the background: nothing is heard until it comes back (plays
    // meanwhile are recorded and dropped). Apart from the player's own mute setting.
    virtual void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    const std::vector<PlayedSound>& Recent() const { return recent_; }
    std::size_t Count(int id) const;
    void ClearRecord();

  protected:
    void Record(int id, float volume, float pitch);

  private:
    std::vector<PlayedSound> recent_;
    std::array<std::size_t, kMaxSounds> totals_{};
    bool muted_ = false;
    bool paused_ = false;
};

}  // namespace rs
