// Sound: what a play costs the frame thread (a raw post, and the game's one-line call with its
// pitch variation and record), what mixing one 512-frame buffer costs the audio thread with every
// voice busy, and what making the game's effects costs at start-up. Heap allocations are counted
// inside the timed loops.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "game/level/GameSounds.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MixerAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

constexpr int kBatch = 128;  // posts between two drains (the queue holds 255)

AudioClip LongTone(float seconds) {
    AudioClip clip;
    clip.samples.resize(static_cast<std::size_t>(seconds * clip.sampleRate));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] =
            0.3f * std::sin(0.031f * static_cast<float>(i)) + 0.1f * std::sin(0.27f * static_cast<float>(i));
    return clip;
}

void ReportAllocations(benchmark::State& state, long long before, const char* name) {
    state.counters[name] = benchmark::Counter(static_cast<double>(bench::Allocations() - before),
                                              benchmark::Counter::kAvgIterations);
}

void BM_MixerPost(benchmark::State& state) {
    Mixer mixer;
    mixer.SetClip(0, LongTone(0.1f));
    std::uint32_t frame = 0;
    int inBatch = 0;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mixer.Post({0, 0.8f, 1.02f, ++frame}));
        if (++inBatch == kBatch) {
            state.PauseTiming();
            mixer.Reset();  // the audio thread's drain, outside the timing
            inBatch = 0;
            state.ResumeTiming();
        }
    }
    ReportAllocations(state, before, "allocs_per_post");
    state.counters["dropped"] = static_cast<double>(mixer.Dropped());
}

// GameSounds::Play(GameSound::Shot), as the gun plays it, into the real sound service.
void BM_GameSoundPlay(benchmark::State& state) {
    auto owned = std::make_unique<MixerAudio>();
    MixerAudio& audio = *owned;
    GameSounds::LoadInto(audio);
    Services::InstallSound(std::move(owned));
    int inBatch = 0;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        GameSounds{}.Play(GameSound::Shot);
        if (++inBatch == kBatch) {
            state.PauseTiming();
            audio.mixer().Reset();
            Time::BeginFrame(1.0f / 60);
            inBatch = 0;
            state.ResumeTiming();
        }
    }
    ReportAllocations(state, before, "allocs_per_play");
    state.counters["dropped"] = static_cast<double>(audio.mixer().Dropped());
    Services::InstallSound(nullptr);
}

// One audio callback's work: 512 stereo frames with all sixteen voices playing, each at its own
// pitch (the interpolating path), summed and limited. The buffer plays for 512 / 48000 s = 10.7 ms.
void BM_Mix512AllVoicesBusy(benchmark::State& state) {
    Mixer mixer;
    mixer.SetClip(0, LongTone(10.0f));
    std::uint32_t frame = 0;
    auto fill = [&] {
        for (int v = mixer.ActiveVoices(); v < Mixer::kVoices; ++v)
            mixer.Post({0, 0.6f, 0.9f + 0.013f * static_cast<float>(v), ++frame});
        mixer.Mix(nullptr, 0);
    };
    fill();
    std::vector<float> out(2 * 512);
    int busy = 0, buffers = 0;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        mixer.Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
        busy += mixer.ActiveVoices() == Mixer::kVoices ? 1 : 0;
        ++buffers;
        if (mixer.ActiveVoices() < Mixer::kVoices) {
            state.PauseTiming();
            fill();
            state.ResumeTiming();
        }
    }
    ReportAllocations(state, before, "allocs_per_buffer");
    // Buffers mixed with every voice still playing at the end (the rest lost one on the way).
    state.counters["all_busy_share"] = buffers ? static_cast<double>(busy) / buffers : 0.0;
}

void BM_MakeEveryGameSound(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < kGameSoundCount; ++i)
            benchmark::DoNotOptimize(GameSounds::Make(static_cast<GameSound>(i), 48000).samples.data());
}

BENCHMARK(BM_MixerPost);
BENCHMARK(BM_GameSoundPlay);
BENCHMARK(BM_Mix512AllVoicesBusy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeEveryGameSound)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
