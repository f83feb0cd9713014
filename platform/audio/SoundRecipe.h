#pragma once
// How a sound effect is made: layers of tones and noise, each with its own timing, pitch glide,
// envelope and filters, summed and scaled to a chosen peak. Plain data: the game writes its
// effects as recipes and the synthesizer renders each once into a clip.
#include <vector>

namespace rs {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct ToneLayer {
    Wave wave = Wave::Sine;
    float start = 0.0f;   // seconds into the sound
    float length = 0.1f;  // seconds
    // Pitch, gliding evenly in octaves from start to end. For noise, the rate at which a new
    // random value is drawn (0: every sample, white noise; lower rates sound grainier).
    float startHz = 440.0f;
    float endHz = 440.0f;
    float attack = 0.002f;  // seconds rising from silence
    // After the attack the level falls by e every `decay` seconds, reaching silence at the layer's
    // end (0: holds, then fades in the last few milliseconds).
    float decay = 0.0f;
    float gain = 1.0f;
    // A low-pass filter (12 dB per octave) whose cut-off glides from start to end (0: open) and a
    // fixed high-pass (6 dB per octave; 0: none).
    float lowpassStartHz = 0.0f;
    float lowpassEndHz = 0.0f;
    float highpassHz = 0.0f;
};

struct SoundRecipe {
    std::vector<ToneLayer> layers;
    float peak = 0.5f;  // the finished sound is scaled so that its loudest sample is this
};

}  // namespace rs
