#pragma once
// The game's sound effects, each made by the game itself from a recipe when the game starts.
// Playing one where it happens is one line, through the level:
//
//   LevelContext::Of(*this).sounds.Play(GameSound::DoorTaken);
//
// Each effect has its own loudness, and those that repeat quickly (shots, hits, barrels) vary
// their pitch a little on every play, so rapid fire does not drone. The same effect played more
// than once in one frame is heard once, a little louder (the mixer merges them).
#include "platform/audio/Audio.h"
#include "platform/audio/SoundRecipe.h"

namespace rs {

enum class GameSound {
    Shot,
    Hit,
    Coin,
    DoorTaken,
    GateTaken,
    BarrelBroken,
    Win,
    Bump,
    Purchase,
    Tap,
    PadlockOpened,
    PieceCollected,
    NewCylinder,
};
inline constexpr int kGameSoundCount = 13;

class GameSounds {
  public:
    struct Cue {
        const char* name;   // "shot", "hit", ...: the file name `runshot sounds` writes
        float volume;       // 0..1, how loud it plays against the others
        float pitchJitter;  // each play's pitch is 1 plus or minus up to this
        SoundRecipe recipe;
    };

    static const Cue& CueFor(GameSound sound);
    // The effect's sound at `sampleRate`.
    static AudioClip Make(GameSound sound, int sampleRate);
    // Makes every effect once and hands it to `audio` under its id (the enum's value).
    static void LoadInto(Audio& audio);
    // Plays the effect through the installed sound service; `volume` scales its own loudness.
    void Play(GameSound sound, float volume = 1.0f) const;
};

}  // namespace rs
