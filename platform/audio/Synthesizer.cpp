/*
 * Renders a sound recipe into a clip of samples. Render first has Fault check the recipe, then
 * makes a silent buffer that reaches to the end of the last layer. RenderLayer adds the layers
 * into it one after another, running each sample through wave, low-pass, high-pass and envelope in
 * that order. The finished sum is scaled to the recipe's peak. The noise seeds are fixed, so the
 * same recipe and rate give the same noise.
 */
#include "platform/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/audio/NoiseSource.h"
#include "platform/core/Log.h"

namespace rs {

namespace {

// The finite test turns away infinity as well as NaN, which keeps both out of the later casts to
// sample counts.
bool Positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}
bool NotNegative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

// Expects a phase from 0 up to but not including 1, one cycle long. The triangle runs from -1 at
// phase 0 through 0 at 0.25 to 1 at 0.5 and back. Noise is drawn in RenderLayer instead.
float Oscillator(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Wave::Triangle:
            return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
        case Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case Wave::Noise:
            break;
    }
    return 0.0f;
}

// Evenly in octaves from a to b as u goes from 0 to 1 (0 at either end: 0 throughout).
double Glide(double a, double b, double u) {
    // From 200 to 800 Hz the halfway point is 200 * 4^0.5 = 400 Hz, one octave from either end. A
    // result of 0 tells the caller "every sample" for noise and "open" for the low-pass.
    if (a <= 0.0 || b <= 0.0) return 0.0;
    return a * std::pow(b / a, u);
}

// One-pole filter coefficient for a cut-off.
float PoleFor(double hz, int rate) {
    return static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * hz / rate));
}

void RenderLayer(const ToneLayer& layer, std::size_t index, int rate, std::vector<float>& out) {
    const auto first = static_cast<std::size_t>(std::lround(layer.start * rate));
    const auto count = static_cast<std::size_t>(std::lround(layer.length * rate));
    // At least one sample, because the fade is divided by this below.
    const auto fade = std::max<std::size_t>(1, static_cast<std::size_t>(Synthesizer::kEndFade * rate));
    // The index goes into the seed so that two noise layers of one recipe do not play the same
    // values.
    NoiseSource noise{0x9E3779B9u ^ static_cast<std::uint32_t>(index * 7919u + 1u)};  // the same on every run
    double phase = 0.0;
    float held = 0.0f;
    float low = 0.0f;  // the two low-pass stages
    float lower = 0.0f;
    float slow = 0.0f;  // the high-pass subtracts this slow part
    const float highPole = layer.highpassHz > 0.0f ? PoleFor(layer.highpassHz, rate) : 0.0f;
    const double decaying = static_cast<double>(layer.length) - layer.attack;
    // What the plain decay would still be at the layer's end: length 0.5, attack 0.1 and decay 0.2
    // give exp(-2), about 0.135. An attack as long as the layer leaves no decay and gives 0.
    const double floor = layer.decay > 0.0f && decaying > 0.0 ? std::exp(-decaying / layer.decay) : 0.0;
    // The bound on out.size() is needed because start and length are rounded separately: 10.5
    // samples each become 11 + 11 = 22, while the buffer, rounded once, has 21.
    for (std::size_t j = 0; j < count && first + j < out.size(); ++j) {
        const double t = static_cast<double>(j) / rate;
        const double u = static_cast<double>(j) / static_cast<double>(count);
        const double hz = Glide(layer.startHz, layer.endHz, u);
        float x;
        if (layer.wave == Wave::Noise) {
            // The phase serves as a clock here: at 12000 Hz and a rate of 48000 it gains a quarter
            // per sample, so once running it draws a new value every fourth sample and holds it in
            // between.
            const bool draw = hz <= 0.0 || phase + hz / rate >= 1.0 || j == 0;
            phase = hz > 0.0 ? std::fmod(phase + hz / rate, 1.0) : 0.0;
            if (draw) held = noise.Next();
            x = held;
        } else {
            x = Oscillator(layer.wave, phase);
            // Adding up the phase, rather than computing it from time, keeps the wave unbroken
            // while the pitch glides.
            phase = std::fmod(phase + hz / rate, 1.0);
        }
        const double cut = Glide(layer.lowpassStartHz, layer.lowpassEndHz, u);
        if (cut > 0.0) {  // two one-pole stages: 12 dB per octave
            // The cut-off is held below half the sample rate: at 48000 it goes no higher than
            // 21600 Hz.
            const float pole = PoleFor(std::min(cut, 0.45 * rate), rate);
            low += pole * (x - low);
            lower += pole * (low - lower);
            x = lower;
        }
        if (highPole > 0.0f) {
            slow += highPole * (x - slow);
            x -= slow;
        }
        double env = 1.0;
        // An attack of 0 fails this test even at t = 0, so the division by it is not reached.
        if (t < layer.attack) {
            env = t / layer.attack;
        } else if (layer.decay > 0.0f) {
            // The decay is lowered by what it would still be at the layer's end and stretched
            // back to full at the attack: it rings out to silence as the layer ends, whatever its
            // length, instead of being cut off part-way down.
            env = (std::exp(-(t - layer.attack) / layer.decay) - floor) / (1.0 - floor);
        }
        const std::size_t left = count - j - 1;  // 0 at the layer's last sample
        // Multiplies whatever the envelope gave, decaying or not, and brings the last sample to
        // exactly 0. A layer shorter than the fade starts part-way down it.
        if (left < fade) env *= static_cast<double>(left) / static_cast<double>(fade);
        out[first + j] += static_cast<float>(layer.gain * env) * x;
    }
}

}  // namespace

// Returns the first fault found, worded to follow "cannot be made:", or an empty string for a
// usable recipe.
std::string Synthesizer::Fault(const SoundRecipe& recipe) {
    if (recipe.layers.empty()) return "it has no layers";
    if (!Positive(recipe.peak) || recipe.peak > 1.0f) return "its peak must be above 0 and at most 1";
    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        const ToneLayer& l = recipe.layers[i];
        const std::string at = "layer " + std::to_string(i) + " ";
        if (!NotNegative(l.start)) return at + "starts before the sound";
        if (!Positive(l.length)) return at + "has no length";
        if (l.start + l.length > kLongestSound)
            return at + "ends after " + std::to_string(static_cast<int>(kLongestSound)) + " s";
        const bool noise = l.wave == Wave::Noise;
        if (noise ? !(NotNegative(l.startHz) && NotNegative(l.endHz))
                  : !(Positive(l.startHz) && Positive(l.endHz)))
            return at + (noise ? "has a negative noise rate" : "has a pitch that is not above 0");
        // Glide gives 0 throughout if either end is 0, so a mixed pair would turn into plain white
        // noise instead of a glide.
        if (noise && (l.startHz > 0.0f) != (l.endHz > 0.0f)) return at + "glides its noise rate to or from 0";
        if (!NotNegative(l.attack) || !NotNegative(l.decay) || !std::isfinite(l.gain))
            return at + "has a negative attack or decay, or a gain that is not a number";
        if (!NotNegative(l.lowpassStartHz) || !NotNegative(l.lowpassEndHz) || !NotNegative(l.highpassHz))
            return at + "has a negative filter";
        if ((l.lowpassStartHz > 0.0f) != (l.lowpassEndHz > 0.0f))
            return at + "glides its low-pass to or from 0 (give both ends, or neither)";
    }
    return {};
}

AudioClip Synthesizer::Render(const SoundRecipe& recipe, int sampleRate, const std::string& name) {
    AudioClip clip;
    clip.sampleRate = sampleRate > 0 ? sampleRate : 48000;
    const std::string fault = Fault(recipe);
    // The caller then gets an empty clip that still has a usable sample rate.
    if (!fault.empty()) {
        Log::Printf("sound '%s' cannot be made: %s", name.c_str(), fault.c_str());
        return clip;
    }
    float end = 0.0f;
    // The latest end counts, not the sum of lengths: layers over 0 to 0.3 s and 0.2 to 0.6 s make
    // a sound of 0.6 s.
    for (const ToneLayer& l : recipe.layers) end = std::max(end, l.start + l.length);
    clip.samples.assign(static_cast<std::size_t>(std::lround(end * clip.sampleRate)), 0.0f);
    for (std::size_t i = 0; i < recipe.layers.size(); ++i)
        RenderLayer(recipe.layers[i], i, clip.sampleRate, clip.samples);
    const float peak = clip.Peak();
    if (peak > 0.0f) {
        // One factor for the whole clip keeps the layers' balance and can raise or lower it: a sum
        // peaking at 2 with a wanted peak of 0.5 is multiplied by 0.25.
        const float scale = recipe.peak / peak;
        for (float& s : clip.samples) s *= scale;
    } else {
        Log::Printf("sound '%s' renders to silence", name.c_str());
    }
    return clip;
}

}  // namespace rs
