#include "game/level/GameSounds.h"

#include <array>

#include "platform/audio/NoiseSource.h"
#include "platform/audio/Synthesizer.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace rs {

namespace {

// Note pitches in Hz.
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kB5 = 987.77f;
constexpr float kC6 = 1046.50f, kD6 = 1174.66f, kE6 = 1318.51f, kG6 = 1567.98f;
constexpr float kBellPartial = 2.76f;  // the first overtone of a small bell, above its note

ToneLayer Tone(Wave wave, float start, float length, float fromHz, float toHz, float decay, float gain) {
    ToneLayer l;
    l.wave = wave;
    l.start = start;
    l.length = length;
    l.startHz = fromHz;
    l.endHz = toHz;
    l.decay = decay;
    l.gain = gain;
    return l;
}

ToneLayer Filtered(ToneLayer l, float lowFrom, float lowTo, float high = 0.0f) {
    l.lowpassStartHz = lowFrom;
    l.lowpassEndHz = lowTo;
    l.highpassHz = high;
    return l;
}

ToneLayer Rising(ToneLayer l, float attack) {
    l.attack = attack;
    return l;
}

// A crisp shot: a square wave snapping down from a high pitch, a bright click of high-passed
// noise on top and a short low thump under it. 90 ms.
SoundRecipe ShotRecipe() {
    return {{Filtered(Tone(Wave::Square, 0, 0.09f, 1100, 180, 0.02f, 0.5f), 7000, 1200),
             Filtered(Tone(Wave::Noise, 0, 0.05f, 0, 0, 0.012f, 0.7f), 0, 0, 2500),
             Tone(Wave::Sine, 0, 0.08f, 160, 70, 0.03f, 0.6f)},
            0.42f};
}

// A soft hit tick: a short high sine falling a little, a triangle an octave and a half lower and
// a breath of dull noise. 70 ms.
SoundRecipe HitRecipe() {
    return {{Tone(Wave::Sine, 0, 0.07f, 1800, 1100, 0.018f, 1.0f),
             Tone(Wave::Triangle, 0, 0.05f, 620, 420, 0.015f, 0.4f),
             Filtered(Tone(Wave::Noise, 0, 0.02f, 0, 0, 0.006f, 0.3f), 4000, 2000)},
            0.35f};
}

// A coin "bling": two bright notes a fourth apart (B5 then E6), each a sine with its octave,
// the second ringing longer with a touch of triangle. 420 ms.
SoundRecipe CoinRecipe() {
    return {{Tone(Wave::Sine, 0, 0.1f, kB5, kB5, 0.06f, 0.8f),
             Tone(Wave::Sine, 0, 0.1f, 2 * kB5, 2 * kB5, 0.04f, 0.25f),
             Tone(Wave::Sine, 0.08f, 0.34f, kE6, kE6, 0.12f, 1.0f),
             Tone(Wave::Sine, 0.08f, 0.34f, 2 * kE6, 2 * kE6, 0.07f, 0.3f),
             Tone(Wave::Triangle, 0.08f, 0.34f, kE6, kE6, 0.1f, 0.2f)},
            0.5f};
}

// A rising door whoosh: noise swelling for 0.3 s through a low-pass that opens from 300 Hz to
// 4 kHz, a sine rising two octaves with it, and a small ding as it ends. 420 ms.
SoundRecipe DoorRecipe() {
    return {{Rising(Filtered(Tone(Wave::Noise, 0, 0.42f, 0, 0, 0.05f, 1.0f), 300, 4000, 150), 0.3f),
             Rising(Tone(Wave::Sine, 0, 0.42f, 220, 880, 0.05f, 0.35f), 0.3f),
             Tone(Wave::Triangle, 0.3f, 0.12f, kE6, kE6, 0.05f, 0.3f)},
            0.45f};
}

// A gate chime: two bell notes (G5, then C6 0.12 s later), each a sine with a quickly fading
// inharmonic overtone; the second also has its octave. 600 ms.
SoundRecipe GateRecipe() {
    return {{Tone(Wave::Sine, 0, 0.6f, kG5, kG5, 0.2f, 1.0f),
             Tone(Wave::Sine, 0, 0.3f, kG5 * kBellPartial, kG5 * kBellPartial, 0.06f, 0.35f),
             Tone(Wave::Sine, 0.12f, 0.48f, kC6, kC6, 0.22f, 0.9f),
             Tone(Wave::Sine, 0.12f, 0.28f, kC6 * kBellPartial, kC6 * kBellPartial, 0.06f, 0.3f),
             Tone(Wave::Sine, 0.12f, 0.48f, 2 * kC6, 2 * kC6, 0.1f, 0.2f)},
            0.45f};
}

// A barrel crunch: grainy noise (new values 2500 then 800 times a second) through a closing
// low-pass, three crackles of bright noise after it, and a low square and sine thud. 300 ms.
SoundRecipe BarrelRecipe() {
    return {{Filtered(Tone(Wave::Noise, 0, 0.3f, 2500, 800, 0.08f, 1.0f), 3500, 900),
             Filtered(Tone(Wave::Noise, 0.04f, 0.06f, 0, 0, 0.015f, 0.5f), 0, 0, 1500),
             Filtered(Tone(Wave::Noise, 0.09f, 0.07f, 0, 0, 0.015f, 0.4f), 0, 0, 1500),
             Filtered(Tone(Wave::Noise, 0.15f, 0.07f, 0, 0, 0.015f, 0.3f), 0, 0, 1500),
             Filtered(Tone(Wave::Square, 0, 0.2f, 120, 50, 0.05f, 0.7f), 600, 300),
             Tone(Wave::Sine, 0, 0.25f, 90, 45, 0.07f, 0.6f)},
            0.5f};
}

// A win arpeggio: C5, E5, G5 and C6 in triangle waves 85 ms apart, each with a soft sine an
// octave up; the last note rings on with a G6 above it. 600 ms.
SoundRecipe WinRecipe() {
    SoundRecipe r;
    const float notes[] = {kC5, kE5, kG5, kC6};
    for (int i = 0; i < 4; ++i) {
        const float start = 0.085f * static_cast<float>(i);
        const bool last = i == 3;
        const float length = last ? 0.6f - start : 0.2f;
        r.layers.push_back(
            Tone(Wave::Triangle, start, length, notes[i], notes[i], last ? 0.16f : 0.09f, 0.8f));
        r.layers.push_back(Tone(Wave::Sine, start, length, 2 * notes[i], 2 * notes[i], 0.07f, 0.25f));
    }
    r.layers.push_back(Tone(Wave::Sine, 0.255f, 0.345f, kG6, kG6, 0.14f, 0.3f));
    r.peak = 0.5f;
    return r;
}

// A cartoon bump: a dull thud of low-passed noise and a sine falling from 200 to 70 Hz, then a
// rubbery "boing", a triangle wobbling up from 260 to 420 Hz as it fades. 380 ms.
SoundRecipe BumpRecipe() {
    return {{Filtered(Tone(Wave::Noise, 0, 0.08f, 1200, 400, 0.02f, 0.8f), 900, 250),
             Tone(Wave::Sine, 0, 0.22f, 200, 70, 0.06f, 1.0f),
             Rising(Tone(Wave::Triangle, 0.05f, 0.33f, 260, 420, 0.09f, 0.55f), 0.02f)},
            0.45f};
}

// A purchase: a "ch" of bright noise and a short square G5, then a ringing D6 with its octave, a
// till's "ka-ching". 320 ms.
SoundRecipe PurchaseRecipe() {
    return {{Filtered(Tone(Wave::Noise, 0, 0.04f, 0, 0, 0.01f, 0.6f), 0, 0, 3000),
             Filtered(Tone(Wave::Square, 0, 0.08f, kG5, kG5, 0.03f, 0.35f), 4000, 2000),
             Tone(Wave::Sine, 0.06f, 0.26f, kD6, kD6, 0.08f, 1.0f),
             Tone(Wave::Sine, 0.06f, 0.26f, 2 * kD6, 2 * kD6, 0.05f, 0.25f)},
            0.45f};
}

// A button tap: a soft sine pop falling from 900 to 600 Hz with a touch of dull noise. 60 ms.
SoundRecipe TapRecipe() {
    return {{Tone(Wave::Sine, 0, 0.06f, 900, 600, 0.015f, 1.0f),
             Filtered(Tone(Wave::Noise, 0, 0.015f, 0, 0, 0.004f, 0.25f), 3000, 1500)},
            0.35f};
}

// A padlock springing open: a metallic clack (high-passed noise and a falling square), then a
// ping rising from 1600 to 2400 Hz with a bell's overtone. 300 ms.
SoundRecipe PadlockRecipe() {
    return {{Filtered(Tone(Wave::Noise, 0, 0.03f, 0, 0, 0.008f, 0.9f), 0, 0, 2000),
             Filtered(Tone(Wave::Square, 0, 0.05f, 2200, 1800, 0.012f, 0.3f), 5000, 3000),
             Tone(Wave::Sine, 0.05f, 0.25f, 1600, 2400, 0.07f, 0.7f),
             Tone(Wave::Sine, 0.05f, 0.12f, 1600 * kBellPartial, 2400 * kBellPartial, 0.03f, 0.15f)},
            0.45f};
}

// A mini game piece landing in the collector: a bubbly blip, a sine sweeping up from 420 to
// 1100 Hz with a triangle above it. 110 ms.
SoundRecipe PieceRecipe() {
    return {{Tone(Wave::Sine, 0, 0.11f, 420, 1100, 0.04f, 1.0f),
             Tone(Wave::Triangle, 0, 0.08f, 840, 2200, 0.03f, 0.3f)},
            0.4f};
}

// A new cylinder locking into the gun: a low mechanical clunk (noise and a square under a closing
// low-pass), then a saw charging up from 220 to 660 Hz and a small ding. 450 ms.
SoundRecipe NewCylinderRecipe() {
    return {{Filtered(Tone(Wave::Noise, 0, 0.1f, 1500, 300, 0.03f, 0.8f), 2000, 400),
             Filtered(Tone(Wave::Square, 0, 0.12f, 110, 70, 0.04f, 0.5f), 800, 400),
             Rising(Filtered(Tone(Wave::Saw, 0.08f, 0.37f, 220, 660, 0.12f, 0.35f), 3000, 3000), 0.1f),
             Tone(Wave::Triangle, 0.3f, 0.15f, kE6, kE6, 0.05f, 0.3f)},
            0.5f};
}

const std::array<GameSounds::Cue, kGameSoundCount>& Cues() {
    static const std::array<GameSounds::Cue, kGameSoundCount> cues{{
        {"shot", 0.55f, 0.06f, ShotRecipe()},
        {"hit", 0.5f, 0.1f, HitRecipe()},
        {"coin", 0.8f, 0.0f, CoinRecipe()},
        {"door", 0.8f, 0.0f, DoorRecipe()},
        {"gate", 0.8f, 0.0f, GateRecipe()},
        {"barrel", 0.85f, 0.05f, BarrelRecipe()},
        {"win", 0.9f, 0.0f, WinRecipe()},
        {"bump", 0.85f, 0.04f, BumpRecipe()},
        {"purchase", 0.8f, 0.0f, PurchaseRecipe()},
        {"tap", 0.4f, 0.03f, TapRecipe()},
        {"padlock", 0.75f, 0.0f, PadlockRecipe()},
        {"piece", 0.5f, 0.08f, PieceRecipe()},
        {"cylinder", 0.8f, 0.0f, NewCylinderRecipe()},
    }};
    return cues;
}

// The cues are made as the program starts, so that the first sound of a level allocates nothing.
const bool kCuesMade = (Cues(), true);

bool Known(GameSound sound) {
    const int i = static_cast<int>(sound);
    if (i >= 0 && i < kGameSoundCount) return true;
    Log::Printf("there is no game sound %d", i);
    return false;
}

// Pitch variation draws from sound's own generator, never from the game's Random.
NoiseSource& Jitter() {
    static NoiseSource jitter;
    return jitter;
}

}  // namespace

const GameSounds::Cue& GameSounds::CueFor(GameSound sound) {
    return Cues()[Known(sound) ? static_cast<std::size_t>(sound) : 0];
}

AudioClip GameSounds::Make(GameSound sound, int sampleRate) {
    const Cue& cue = CueFor(sound);
    return Synthesizer::Render(cue.recipe, sampleRate, cue.name);
}

void GameSounds::LoadInto(Audio& audio) {
    for (int i = 0; i < kGameSoundCount; ++i)
        audio.SetClip(i, Make(static_cast<GameSound>(i), audio.SampleRate()));
}

void GameSounds::Play(GameSound sound, float volume) const {
    if (!Known(sound)) return;
    const Cue& cue = Cues()[static_cast<std::size_t>(sound)];
    const float pitch = cue.pitchJitter > 0.0f ? 1.0f + cue.pitchJitter * Jitter().Next() : 1.0f;
    Services::Sound().Play(static_cast<int>(sound), cue.volume * volume, pitch);
}

}  // namespace rs
