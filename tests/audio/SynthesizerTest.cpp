// Rendering recipes: pitch, length, peak, glides, filters, timing, and recipes with faults.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/audio/Synthesizer.h"
#include "platform/core/Log.h"

namespace rs {
namespace {

constexpr int kRate = 48000;

// Start and end pitch are equal, so the layer does not glide until a test changes one of them. For
// Wave::Noise, hz is how often a new random value is drawn, and 0 means a new one for every
// sample.
ToneLayer Layer(Wave wave, float hz, float length = 0.2f) {
    ToneLayer l;
    l.wave = wave;
    l.startHz = l.endHz = hz;
    l.length = length;
    return l;
}

// Sign changes between samples `from` and `to`.
int Crossings(const AudioClip& clip, std::size_t from, std::size_t to) {
    int n = 0;
    // Zero counts as positive, so a sample of exactly 0 between two positive ones adds nothing. A
    // plain tone changes sign twice per cycle: 1000 Hz for 0.2 s is 200 cycles, about 400
    // crossings. A `to` beyond the clip stops at its end.
    for (std::size_t i = from + 1; i < to && i < clip.samples.size(); ++i)
        n += (clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f) ? 1 : 0;
    return n;
}

TEST(SynthesizerTest, EveryWaveSoundsAtItsPitchForItsLengthAndIsScaledToThePeak) {
    // Noise is left out because it has no pitch to count; the next test covers it.
    for (const Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const AudioClip clip = Synthesizer::Render({{Layer(wave, 1000.0f)}, 0.4f}, kRate);
        ASSERT_EQ(clip.samples.size(), 9600u);
        EXPECT_NEAR(clip.Peak(), 0.4f, 1e-5f);
        EXPECT_NEAR(Crossings(clip, 0, clip.samples.size()), 400, 4) << "1000 Hz for 0.2 s";
        EXPECT_NEAR(clip.samples.back(), 0.0f, 1e-6f) << "the end fades out: no click";
        EXPECT_NEAR(clip.samples.front(), 0.0f, 1e-6f) << "the attack starts from silence";
    }
}

TEST(SynthesizerTest, GlidesFiltersDecayAndStartTimesShapeTheSound) {
    ToneLayer rising = Layer(Wave::Sine, 200.0f);
    rising.endHz = 1600.0f;
    const AudioClip glide = Synthesizer::Render({{rising}, 0.5f}, kRate);
    // Each half is 4800 samples, or 0.1 s. A steady tone would cross equally often in both. Even a
    // straight-line climb from 200 to 1600 Hz averages 550 Hz in the first half and 1250 Hz in the
    // second, more than twice as much.
    EXPECT_GT(Crossings(glide, 4800, 9600), 2 * Crossings(glide, 0, 4800)) << "three octaves up";

    const AudioClip white = Synthesizer::Render({{Layer(Wave::Noise, 0.0f)}, 0.5f}, kRate);
    ToneLayer dull = Layer(Wave::Noise, 0.0f);
    // Both ends of the low-pass are set together, since a glide to or from 0 is a fault.
    dull.lowpassStartHz = dull.lowpassEndHz = 500.0f;
    const AudioClip filtered = Synthesizer::Render({{dull}, 0.5f}, kRate);
    ToneLayer grainy = Layer(Wave::Noise, 1000.0f);
    const AudioClip held = Synthesizer::Render({{grainy}, 0.5f}, kRate);
    const int whiteCrossings = Crossings(white, 0, 9600);
    // Independent random values change sign on about half of the 9600 steps, near 4800, so 4000
    // leaves room for chance.
    EXPECT_GT(whiteCrossings, 4000) << "white noise changes sign about every other sample";
    EXPECT_LT(Crossings(filtered, 0, 9600), whiteCrossings / 4);
    // 1000 values a second for 0.2 s makes 200 held steps, each adding at most one sign change; 20
    // more are allowed as slack.
    EXPECT_LT(Crossings(held, 0, 9600), 200 + 20) << "a new value 1000 times a second";
    EXPECT_EQ(Synthesizer::Render({{Layer(Wave::Noise, 0.0f)}, 0.5f}, kRate).samples, white.samples)
        << "noise is the same on every run";

    ToneLayer fading = Layer(Wave::Sine, 1000.0f, 0.4f);
    fading.decay = 0.05f;
    ToneLayer late = Layer(Wave::Sine, 1000.0f, 0.1f);
    late.start = 0.3f;
    const AudioClip both = Synthesizer::Render({{fading, late}, 0.5f}, kRate);
    // The late layer ends at 0.3 + 0.1 = 0.4 s, which is 19200 samples at 48000 Hz.
    ASSERT_EQ(both.samples.size(), 19200u) << "as long as the layer that ends last";
    auto loudest = [&](std::size_t from, std::size_t to) {
        float p = 0.0f;
        for (std::size_t i = from; i < to; ++i) p = std::fmax(p, std::fabs(both.samples[i]));
        return p;
    };
    // Sample 12000 is 0.25 s, five decay times of 0.05 s, and e^-5 is about 0.007, well below the
    // limit of 0.05. The window stops at 14400, exactly where the late layer begins.
    EXPECT_LT(loudest(12000, 14400), 0.05f * loudest(0, 2400)) << "decayed by e^-5 after 0.25 s";
    EXPECT_GT(loudest(14500, 16800), 0.4f) << "the late layer sounds from 0.3 s";
}

TEST(SynthesizerTest, ADecayingLayerRingsOutToSilenceByItsEndWhateverItsLength) {
    // A bell of 0.2 s decay in 0.6 s would still ring at e^-3 = 5 % as the layer ends: it is brought
    // down to nothing over the layer instead of being cut off there.
    for (const float length : {0.15f, 0.6f, 2.0f}) {
        SCOPED_TRACE(length);
        ToneLayer bell = Layer(Wave::Sine, 800.0f, length);
        bell.decay = 0.2f;
        const AudioClip clip = Synthesizer::Render({{bell}, 0.5f}, kRate);
        const std::size_t n = clip.samples.size();
        const auto fade = static_cast<std::size_t>(Synthesizer::kEndFade * kRate);
        float tail = 0.0f, head = 0.0f;
        // The level just before the last few milliseconds' anti-click fade: where a cut-off shows.
        for (std::size_t i = n - 2 * fade; i < n - fade; ++i)
            tail = std::fmax(tail, std::fabs(clip.samples[i]));
        for (std::size_t i = 0; i < n / 20; ++i) head = std::fmax(head, std::fabs(clip.samples[i]));
        // The limit sits just below e^-3, about 0.05, which the 0.6 s bell would still have by
        // plain decay. A layer that is merely cut off at its end therefore fails here.
        EXPECT_LT(tail, 0.04f * head) << "nearly silent before its last milliseconds";
        EXPECT_NEAR(head, 0.5f, 0.01f) << "and it still starts at full";
    }
}

TEST(SynthesizerTest, ARecipeWithAFaultRendersNothingAndSaysWhy) {
    // Each case breaks one thing in a valid recipe; `fault` is how the message must begin.
    struct Case {
        const char* fault;
        std::function<void(SoundRecipe&)> spoil;
    };
    // NaN fails every ordered comparison, so it has to be reported as a pitch not above 0. Setting
    // the low-pass end alone leaves its start at 0, which makes a forbidden glide.
    const Case cases[] = {
        {"it has no layers", [](SoundRecipe& r) { r.layers.clear(); }},
        {"its peak must be above 0 and at most 1", [](SoundRecipe& r) { r.peak = 1.5f; }},
        {"layer 0 has no length", [](SoundRecipe& r) { r.layers[0].length = 0.0f; }},
        {"layer 0 starts before the sound", [](SoundRecipe& r) { r.layers[0].start = -0.1f; }},
        {"layer 0 ends after 10 s", [](SoundRecipe& r) { r.layers[0].length = 60.0f; }},
        {"layer 0 has a pitch that is not above 0", [](SoundRecipe& r) { r.layers[0].endHz = 0.0f; }},
        {"layer 0 has a pitch that is not above 0",
         [](SoundRecipe& r) { r.layers[0].startHz = std::nanf(""); }},
        {"layer 0 has a negative attack or decay", [](SoundRecipe& r) { r.layers[0].decay = -1.0f; }},
        {"layer 0 has a negative filter", [](SoundRecipe& r) { r.layers[0].highpassHz = -5.0f; }},
        {"layer 0 glides its low-pass to or from 0",
         [](SoundRecipe& r) { r.layers[0].lowpassEndHz = 800.0f; }},
        {"layer 0 glides its noise rate to or from 0",
         [](SoundRecipe& r) {
             // An end of 0 is a pitch fault for a tone, but noise may have a rate of 0 at both
             // ends. Here the rate would run from 440 to 0, which is refused as a glide.
             r.layers[0].wave = Wave::Noise;
             r.layers[0].endHz = 0.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Two cases share the same message, so a line left over from the one before could satisfy
        // the log check.
        Log::Clear();
        SoundRecipe recipe{{Layer(Wave::Sine, 440.0f)}, 0.5f};
        c.spoil(recipe);
        // rfind with position 0 matches at the very start or not at all, so this is a starts-with
        // test and the message may say more after it.
        EXPECT_EQ(Synthesizer::Fault(recipe).rfind(c.fault, 0), 0u) << Synthesizer::Fault(recipe);
        EXPECT_TRUE(Synthesizer::Render(recipe, kRate, "beep").Empty());
        EXPECT_TRUE(Log::Contains(std::string("sound 'beep' cannot be made: ") + c.fault));
    }
    // The unspoiled recipe has no fault, which shows that each failure above comes from its own
    // change.
    EXPECT_EQ(Synthesizer::Fault({{Layer(Wave::Sine, 440.0f)}, 0.5f}), "");
}

}  // namespace
}  // namespace rs
