/*
 * Turns queued posts into summed stereo sound. Post only pushes; Mix clears the output, has Drain
 * hand the waiting posts to Start, adds the active voices through MixVoice, then scales and limits
 * the sum. Voices point into clips_, so a clip must not change while Mix can run. During play the
 * posting side reaches the voices only through the queue and the muted flag.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace rs {

namespace {
float ClampOr(float v, float lo, float hi, float fallback) {
    // Tested first because std::clamp would let a NaN through.
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}
}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

bool Mixer::SetClip(int id, AudioClip clip) {
    if (id < 0 || id >= kMaxClips) {
        Log::Printf("audio: sound %d is out of range (0 to %d)", id, kMaxClips - 1);
        return false;
    }
    if (clip.sampleRate <= 0) {
        Log::Printf("audio: sound %d has no sample rate", id);
        return false;
    }
    for (float s : clip.samples)
        if (!std::isfinite(s)) {
            Log::Printf("audio: sound %d has samples that are not numbers", id);
            return false;
        }
    for (Voice& v : voices_)  // they would read the samples about to be replaced
        if (v.clipId == id) v.active = false;
    clips_[static_cast<std::size_t>(id)] = std::move(clip);
    return true;
}

const AudioClip* Mixer::Clip(int id) const {
    if (id < 0 || id >= kMaxClips) return nullptr;
    return &clips_[static_cast<std::size_t>(id)];
}

bool Mixer::Post(const SoundPost& post) {
    if (queue_.Push(post)) return true;
    ++dropped_;
    return false;
}

void Mixer::Reset() {
    SoundPost post;
    while (queue_.Pop(post)) {
    }
    for (Voice& v : voices_) v.active = false;
}

float Mixer::Limit(float x) {
    const float a = std::fabs(x);
    if (a <= kLimitFrom) return x;
    const float room = 1.0f - kLimitFrom;
    const float bent = kLimitFrom + room * std::tanh((a - kLimitFrom) / room);
    // For large input tanh rounds to 1 and bent would reach full scale, hence the 0.9999 ceiling.
    // An input of -1.0 bends to 0.6 + 0.4 * tanh(1), about 0.905, and gets its minus sign back.
    return std::copysign(std::fmin(bent, 0.9999f), x);
}

void Mixer::Drain() {
    SoundPost post;
    const bool muted = Muted();
    // The queue is emptied even when muted, so old posts don't sound after unmuting.
    while (queue_.Pop(post))
        if (!muted) Start(post);
    if (muted)
        for (Voice& v : voices_) v.active = false;
}

void Mixer::Start(const SoundPost& post) {
    if (post.clip < 0 || post.clip >= kMaxClips) return;
    const AudioClip& clip = clips_[static_cast<std::size_t>(post.clip)];
    // MixVoice interpolates between neighbours, so it needs at least two samples; an empty clip
    // stays silent here.
    if (clip.samples.size() < 2) return;
    const float volume = ClampOr(post.volume, 0.0f, 1.0f, 0.0f);
    if (volume <= 0.0f) return;
    const float pitch = ClampOr(post.pitch, kMinPitch, kMaxPitch, 1.0f);

    // The same clip again in the same game frame: one voice, a little louder.
    for (Voice& v : voices_)
        if (v.active && v.clipId == post.clip && v.frame == post.frame) {
            v.loudestPost = std::fmax(v.loudestPost, volume);
            // Posts of 0.8 give 0.8, 1.0, 1.2, then 1.4, where the cap of 1.75 * 0.8 holds it.
            v.volume = std::fmin(v.volume + kRepeatBoost * volume, kRepeatCap * v.loudestPost);
            return;
        }

    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.active) {
            slot = &v;
            break;
        }
    if (!slot) {
        slot = &voices_[0];
        for (Voice& v : voices_)
            if (v.order < slot->order) slot = &v;
    }
    slot->clip = &clip;
    slot->clipId = post.clip;
    slot->position = 0.0;
    // Clip samples advanced per output frame: a 24000 Hz clip at pitch 2 into 48000 Hz output
    // steps by 1.0.
    slot->step = static_cast<double>(pitch) * clip.sampleRate / sampleRate_;
    slot->volume = volume;
    slot->loudestPost = volume;
    slot->frame = post.frame;
    slot->order = ++started_;
    slot->active = true;
}

void Mixer::MixVoice(Voice& voice, float* out, int frames) {
    const float* s = voice.clip->samples.data();
    // Stopping before the last index keeps s[k + 1] inside the clip.
    const double last = static_cast<double>(voice.clip->samples.size() - 1);
    const float gain = voice.volume;
    double pos = voice.position;
    for (int i = 0; i < frames && pos < last; ++i) {
        const auto k = static_cast<std::size_t>(pos);
        const float f = static_cast<float>(pos - static_cast<double>(k));
        const float x = (s[k] + (s[k + 1] - s[k]) * f) * gain;
        out[2 * i] += x;
        out[2 * i + 1] += x;
        pos += voice.step;
    }
    voice.position = pos;
    if (pos >= last) voice.active = false;
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) {
        // Even with nothing to fill, waiting posts start and muting takes effect.
        Drain();
        return;
    }
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(frames) * kChannels;
    std::fill(out, out + n, 0.0f);
    Drain();
    for (Voice& v : voices_)
        if (v.active) MixVoice(v, out, frames);
    for (std::ptrdiff_t i = 0; i < n; ++i) out[i] = Limit(out[i] * kHeadroom);
    framesMixed_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

int Mixer::ActiveVoices() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.active ? 1 : 0;
    return n;
}

}  // namespace rs
