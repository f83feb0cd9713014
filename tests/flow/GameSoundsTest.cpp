// The game's own sound effects as shipped, how they are played, and the events that play them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "game/level/GameSounds.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/Synthesizer.h"
#include "platform/core/Random.h"
#include "platform/render/Button.h"
#include "support/GameFixture.h"
#include "support/GunFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

// The rate at which the tests render clips. It has to equal the rate the mixer loads at, because
// the loading test compares the two sample by sample.
constexpr int kRate = 48000;

// Effects are recorded under their enum value, so the cast gives the id to count.
std::size_t Played(GameSound sound) {
    return Services::Sound().Count(static_cast<int>(sound));
}

// What tells two effects apart by ear, roughly: how long, how high (sign changes per second)
// and when the sound's energy sits.
struct Character {
    double seconds = 0, crossingsPerSecond = 0, energyAt = 0;
};
// Energy is the squared sample, and energyAt is its centre of gravity in seconds: at 48000 samples
// a second, energy centred on sample 4800 gives 0.1. The clip must have samples and must not be
// silent, since the sums are divided by its length and its energy.
Character CharacterOf(const AudioClip& clip) {
    Character c;
    c.seconds = clip.Seconds();
    double energy = 0, weighted = 0;
    int crossings = 0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double e = clip.samples[i] * clip.samples[i];
        energy += e;
        weighted += e * static_cast<double>(i);
        // The first sample has no predecessor to compare with. Zero counts as positive, so a step
        // from 0 to 0.1 is no crossing and one from -0.1 to 0 is.
        if (i > 0) crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0) ? 1 : 0;
    }
    c.crossingsPerSecond = crossings / c.seconds;
    c.energyAt = weighted / energy / clip.sampleRate;
    return c;
}
// Different means more than a fifth of the larger value: 0.10 and 0.13 differ, as 0.03 exceeds
// 0.026, while 0.10 and 0.12 do not, as 0.02 is below 0.024. The measure is meant for values that
// are not negative.
bool Differs(double a, double b) {
    return std::fabs(a - b) > 0.2 * std::max(a, b);
}

TEST(GameSoundsTest, TheShippedEffectsAreShortSoftCleanAndEachItsOwn) {
    std::set<std::string> names;
    std::vector<Character> all;
    for (int i = 0; i < kGameSoundCount; ++i) {
        const auto sound = static_cast<GameSound>(i);
        const GameSounds::Cue& cue = GameSounds::CueFor(sound);
        SCOPED_TRACE(cue.name);
        EXPECT_TRUE(names.insert(cue.name).second) << "names are file names: one each";
        EXPECT_EQ(Synthesizer::Fault(cue.recipe), "");
        const AudioClip clip = GameSounds::Make(sound, kRate);
        EXPECT_GE(clip.Seconds(), 0.05);
        EXPECT_LE(clip.Seconds(), 0.6 + 1.0 / kRate);
        EXPECT_NEAR(clip.Peak(), cue.recipe.peak, 1e-4f);
        EXPECT_LE(clip.Peak(), 0.6f) << "headroom for several at once";
        EXPECT_GT(cue.volume, 0.0f);
        EXPECT_LE(cue.volume, 1.0f);
        EXPECT_LT(clip.Peak() * cue.volume * Mixer::kHeadroom, Mixer::kLimitFrom)
            << "one effect alone never reaches the limiter";
        EXPECT_LT(std::fabs(clip.samples.front()) + std::fabs(clip.samples.back()), 1e-3f)
            << "starts and ends in silence: no click";
        // Rings out, never cut off: the sound is all but silent before its last milliseconds'
        // anti-click fade (the door, gate and win effects used to stop there at 5 to 6 %).
        const auto fade = static_cast<std::size_t>(Synthesizer::kEndFade * kRate);
        float tail = 0.0f;
        for (std::size_t j = clip.samples.size() - 2 * fade; j < clip.samples.size() - fade; ++j)
            tail = std::max(tail, std::fabs(clip.samples[j]));
        EXPECT_LT(tail, 0.03f * clip.Peak()) << "decays to silence";
        EXPECT_LE(cue.pitchJitter, 0.1f) << "a small variation, not another sound";
        all.push_back(CharacterOf(clip));
    }
    for (int a = 0; a < kGameSoundCount; ++a)
        for (int b = a + 1; b < kGameSoundCount; ++b) {
            const Character &x = all[static_cast<std::size_t>(a)], &y = all[static_cast<std::size_t>(b)];
            EXPECT_TRUE(Differs(x.seconds, y.seconds) ||
                        Differs(x.crossingsPerSecond, y.crossingsPerSecond) ||
                        Differs(x.energyAt, y.energyAt))
                << GameSounds::CueFor(static_cast<GameSound>(a)).name << " and "
                << GameSounds::CueFor(static_cast<GameSound>(b)).name << " sound alike";
        }
    // Rapid ones vary; the musical ones keep their notes.
    for (GameSound s : {GameSound::Shot, GameSound::Hit, GameSound::BarrelBroken})
        EXPECT_GT(GameSounds::CueFor(s).pitchJitter, 0.0f);
    for (GameSound s : {GameSound::Coin, GameSound::GateTaken, GameSound::Win})
        EXPECT_EQ(GameSounds::CueFor(s).pitchJitter, 0.0f);
}

class GameSoundsPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        Services::InstallInMemory();
    }
    void TearDown() override { Services::InstallInMemory(); }
};

TEST_F(GameSoundsPlayTest, RepeatedShotsVaryTheirPitchALittleWithoutTouchingTheGamesRandomNumbers) {
    Random::InitState(5);
    const float expected = Random::Value();
    Random::InitState(5);
    const float jitter = GameSounds::CueFor(GameSound::Shot).pitchJitter;
    float low = 2, high = 0;
    for (int i = 0; i < 50; ++i) GameSounds{}.Play(GameSound::Shot);
    for (const PlayedSound& p : Services::Sound().Recent()) {
        EXPECT_EQ(p.id, static_cast<int>(GameSound::Shot));
        EXPECT_FLOAT_EQ(p.volume, GameSounds::CueFor(GameSound::Shot).volume);
        low = std::min(low, p.pitch);
        high = std::max(high, p.pitch);
    }
    EXPECT_GE(low, 1.0f - jitter);
    EXPECT_LE(high, 1.0f + jitter);
    EXPECT_GT(high - low, jitter) << "spread across the range, not one pitch";
    EXPECT_EQ(Random::Value(), expected);

    GameSounds{}.Play(GameSound::Coin, 0.5f);
    EXPECT_FLOAT_EQ(Services::Sound().Recent().back().pitch, 1.0f);
    EXPECT_FLOAT_EQ(Services::Sound().Recent().back().volume,
                    0.5f * GameSounds::CueFor(GameSound::Coin).volume);

    GameSounds{}.Play(static_cast<GameSound>(kGameSoundCount));
    EXPECT_TRUE(Log::Contains("there is no game sound " + std::to_string(kGameSoundCount)));
    EXPECT_EQ(Services::Sound().Recent().size(), 51u);
}

TEST_F(GameSoundsPlayTest, LoadingHandsEveryEffectToTheSoundUnderItsId) {
    MixerAudio audio;
    GameSounds::LoadInto(audio);
    for (int i = 0; i < kGameSoundCount; ++i) {
        ASSERT_NE(audio.mixer().Clip(i), nullptr);
        EXPECT_EQ(audio.mixer().Clip(i)->samples, GameSounds::Make(static_cast<GameSound>(i), kRate).samples);
    }
    // An id with no effect gives an empty clip, not a null pointer.
    EXPECT_TRUE(audio.mixer().Clip(kGameSoundCount)->Empty());
}

// The events that exist today play their sounds.
class GunSoundsTest : public test::GunFixture {};

TEST_F(GunSoundsTest, EveryShotSoundsOnceAndABulletThatEndsOnATargetTicks) {
    ShootingScript& gun = Level();
    gun.firing.Shoot(1);
    EXPECT_EQ(Played(GameSound::Shot), 1u);
    gun.stats.spreadShotUnlocked = true;
    gun.firing.Shoot(1);
    EXPECT_EQ(Played(GameSound::Shot), 2u) << "a spread shot is one shot";
    test::TheLevel().SetPhase(GamePhase::Waiting);
    gun.firing.Shoot(1);
    EXPECT_EQ(Played(GameSound::Shot), 2u) << "no shot, no sound";

    BulletScript& bullet = *scene().Instantiate(BulletTemplate())->GetComponent<BulletScript>();
    bullet.Deactivate(false, false);  // out of range, or into a stop volume
    EXPECT_EQ(Played(GameSound::Hit), 0u);
    bullet.Deactivate(true, false);
    bullet.Deactivate(false, true);
    EXPECT_EQ(Played(GameSound::Hit), 2u);
}

class FlowSoundsTest : public test::GameFixture {};

TEST_F(FlowSoundsTest, CoinsAndTheWinSound) {
    MakeScenes(6);
    prefs().SetInt("LevelPref", 1);
    Open(1);
    Step();
    gm().StartRoutine(gm().CoinReward(Vec3(0.0f), 5.0f));
    EXPECT_EQ(Played(GameSound::Coin), 1u);
    gm().WinGame();  // not running yet: no win
    Button press;    // any control of the game's screens
    press.onClick = [] {};
    press.Press();
    EXPECT_EQ(Played(GameSound::Tap), 1u) << "a tap answers every control";
    gm().StartGame();
    gm().WinGame();
    gm().WinGame();
    EXPECT_EQ(Played(GameSound::Win), 1u) << "one win";
}

}  // namespace
}  // namespace rs
