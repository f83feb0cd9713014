/*
 * Keeps the play record that implementations feed through Record: a total per id and the latest
 * plays, oldest first.
 */
#include "platform/audio/Audio.h"

namespace rs {

Audio::Audio() {
    recent_.reserve(kRecent);
}

Audio::~Audio() = default;

std::size_t Audio::Count(int id) const {
    return id >= 0 && id < kMaxSounds ? totals_[static_cast<std::size_t>(id)] : 0;
}

void Audio::ClearRecord() {
    recent_.clear();  // keeps its capacity
    totals_.fill(0);
}

void Audio::Record(int id, float volume, float pitch) {
    if (id < 0 || id >= kMaxSounds) return;
    ++totals_[static_cast<std::size_t>(id)];
    // At 64 entries the oldest goes first, so the push stays within the reserved storage.
    if (recent_.size() == kRecent) recent_.erase(recent_.begin());
    recent_.push_back({id, volume, pitch});
}

}  // namespace rs
