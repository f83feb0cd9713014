#pragma once
// A short mono sound at a sample rate, held whole in memory (the game's effects are made once at
// start-up and never change while they play).
#include <cstddef>
#include <vector>

namespace rs {

struct AudioClip {
    std::vector<float> samples;  // -1..1
    int sampleRate = 48000;

    bool Empty() const { return samples.empty(); }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
    // The largest absolute sample (0 for an empty clip).
    float Peak() const;
};

}  // namespace rs
