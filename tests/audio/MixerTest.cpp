// The mixer as the audio thread runs it: what a posted sound sounds like, how voices are shared,
// the same sound posted several times in one frame, muting, a full queue and the limiter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

namespace rs {
namespace {

// A constant clip makes the mix readable from a single sample: while the limiter leaves it alone,
// the output is the sum of the playing values times the headroom.
AudioClip Constant(float value, float seconds) {
    AudioClip clip;
    clip.samples.assign(static_cast<std::size_t>(seconds * clip.sampleRate), value);
    return clip;
}

AudioClip Sine(float hz, float seconds, float amplitude = 0.5f) {
    AudioClip clip;
    clip.samples.resize(static_cast<std::size_t>(seconds * clip.sampleRate));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / clip.sampleRate);
    return clip;
}

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }

    // Mixes `frames` stereo frames and answers them.
    std::vector<float> Pull(int frames) {
        // The buffer starts at 7, so a sample that Mix failed to write would show up as a peak far
        // above full scale.
        std::vector<float> out(static_cast<std::size_t>(2 * frames), 7.0f);
        mixer.Mix(out.data(), frames);
        return out;
    }
    static float Peak(const std::vector<float>& out) {
        float p = 0.0f;
        for (float s : out) p = std::fmax(p, std::fabs(s));
        return p;
    }
    // Frames mixed, 64 at a time, until no voice plays (at most `limit`).
    int FramesUntilSilent(int limit = 200000) {
        // A post counts as a voice once a pull has taken it, so callers pull first or this answers
        // 0 at once. The result is a multiple of 64, which is why the callers allow an error of 64
        // frames.
        int frames = 0;
        while (mixer.ActiveVoices() > 0 && frames < limit) {
            Pull(64);
            frames += 64;
        }
        return frames;
    }

    Mixer mixer;
};

TEST_F(MixerTest, APostedSoundIsHeardInBothChannelsStaysBoundedAndEndsWithItsClip) {
    ASSERT_TRUE(mixer.SetClip(2, Sine(440, 0.1f, 0.5f)));
    ASSERT_TRUE(mixer.Post({2, 1.0f, 1.0f, 1}));
    const std::vector<float> first = Pull(512);
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    EXPECT_NEAR(Peak(first), 0.5f * Mixer::kHeadroom, 0.01f) << "the clip at full volume, under the headroom";
    for (std::size_t i = 0; i < first.size(); i += 2) ASSERT_EQ(first[i], first[i + 1]) << "centred";

    struct Case {
        float pitch;
        int frames;  // how long 0.1 s plays at that pitch
    };
    // At 48000 Hz, 0.1 s is 4800 frames. Pitch 2 reads the clip twice as fast and takes 2400, and
    // 0.5 takes 9600. Pitch 10 is held to 4, so 4800 / 4 = 1200.
    for (const Case c : {Case{1.0f, 4800}, Case{2.0f, 2400}, Case{0.5f, 9600}, Case{10.0f, 1200}}) {
        SCOPED_TRACE(c.pitch);
        // Clears the voice left by the pull above or by the case before, which would otherwise
        // blur the length measured next.
        mixer.Reset();
        ASSERT_TRUE(mixer.Post({2, 1.0f, c.pitch, 1}));
        Pull(0);  // takes the post
        EXPECT_NEAR(FramesUntilSilent(), c.frames, 64) << "a pitch of 10 plays at the highest, 4";
        EXPECT_EQ(Peak(Pull(512)), 0.0f) << "silence once it has ended";
    }

    mixer.Post({2, 1.0f, 1.0f, 2});
    Pull(64);
    ASSERT_TRUE(mixer.SetClip(2, Sine(440, 0.01f)));  // replaced while it plays
    // No pull lies between the replacement and this check, so SetClip itself must have stopped the
    // voice.
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "the old samples are no longer read";
    EXPECT_EQ(Peak(Pull(64)), 0.0f);
}

TEST_F(MixerTest, WhenEveryVoiceIsBusyTheOldestIsTakenOver) {
    // Clip i holds the constant (i + 1) / 1000, so the output tells which voices play.
    for (int i = 0; i <= Mixer::kVoices; ++i)
        ASSERT_TRUE(mixer.SetClip(i, Constant((i + 1) / 1000.0f, 1.0f)));
    // One frame is enough to read the level. Dividing by the headroom gives back the plain sum,
    // and each call also takes the waiting posts and moves the voices on by one frame.
    auto level = [&] { return Pull(1)[0] / Mixer::kHeadroom; };
    for (int i = 0; i < Mixer::kVoices; ++i) mixer.Post({i, 1.0f, 1.0f, 1});
    const float all = level();
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kVoices);
    // The sum of 1 to n is n(n + 1) / 2, so sixteen voices give 136 / 1000 = 0.136.
    EXPECT_NEAR(all, Mixer::kVoices * (Mixer::kVoices + 1) / 2 / 1000.0f, 1e-5f);

    mixer.Post({Mixer::kVoices, 1.0f, 1.0f, 2});  // one more: the first (clip 0) gives way
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kVoices);
    // The new clip adds 0.017 and clip 0 takes its 0.001 away: 0.136 - 0.001 + 0.017 = 0.152.
    EXPECT_NEAR(level(), all - 0.001f + (Mixer::kVoices + 1) / 1000.0f, 1e-5f);
    mixer.Post({0, 1.0f, 1.0f, 3});  // and again: now the second (clip 1)
    // Clip 0 comes back with 0.001 and clip 1 loses its 0.002, so 0.152 becomes 0.151. Against
    // `all`, clip 0 cancels out, leaving + 0.017 - 0.002.
    EXPECT_NEAR(level(), all + (Mixer::kVoices + 1) / 1000.0f - 0.002f, 1e-5f);
}

TEST_F(MixerTest, TheSameSoundSeveralTimesInOneFrameIsOneFullerVoice) {
    ASSERT_TRUE(mixer.SetClip(0, Constant(0.1f, 0.5f)));
    ASSERT_TRUE(mixer.SetClip(1, Constant(0.1f, 0.5f)));
    struct Case {
        const char* what;
        std::vector<SoundPost> posts;
        int voices;
        float level;  // of the sum, before the headroom
    };
    // The fields of a post are clip, volume, pitch and frame. A repeat in the same frame adds the
    // boost of 0.25 to the voice instead of a second full voice: two shots give 0.1 * 1.25 =
    // 0.125, and a quiet one followed by a loud one gives 0.1 * (0.2 + 0.25) = 0.045. A different
    // frame or a different clip starts a voice of its own.
    const std::vector<Case> cases = {
        {"one shot", {{0, 1, 1, 5}}, 1, 0.1f},
        {"a volley of six in one frame", std::vector<SoundPost>(6, SoundPost{0, 1, 1, 5}), 1,
         0.1f * Mixer::kRepeatCap},  // 1 + 5 * 0.25 = 2.25 times, held to the cap
        {"two in one frame", {{0, 1, 1, 5}, {0, 1, 1, 5}}, 1, 0.1f * (1 + Mixer::kRepeatBoost)},
        {"a quiet one then a loud one",
         {{0, 0.2f, 1, 5}, {0, 1, 1, 5}},
         1,
         0.1f * (0.2f + Mixer::kRepeatBoost)},
        {"the same sound in two frames", {{0, 1, 1, 5}, {0, 1, 1, 6}}, 2, 0.2f},
        {"two sounds in one frame", {{0, 1, 1, 5}, {1, 1, 1, 5}}, 2, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, voices of the case before would still sound, and posts stamped with frame
        // 5 could merge into them.
        mixer.Reset();
        for (const SoundPost& p : c.posts) ASSERT_TRUE(mixer.Post(p));
        const float level = Pull(1)[0] / Mixer::kHeadroom;
        EXPECT_EQ(mixer.ActiveVoices(), c.voices);
        EXPECT_NEAR(level, c.level, 1e-5f);
    }

    // Posts of one frame merge even when the audio thread takes them in two pulls.
    mixer.Reset();
    // The first pull has already turned this post into a playing voice, so the second post must be
    // matched against voices by clip and frame, not just against other posts in the queue.
    mixer.Post({0, 1, 1, 9});
    Pull(64);
    mixer.Post({0, 1, 1, 9});
    EXPECT_NEAR(Pull(1)[0] / Mixer::kHeadroom, 0.1f * (1 + Mixer::kRepeatBoost), 1e-5f);
    EXPECT_EQ(mixer.ActiveVoices(), 1);
}

TEST_F(MixerTest, MutingSilencesAtOnceAndWhatIsPostedWhileMutedNeverPlays) {
    ASSERT_TRUE(mixer.SetClip(0, Sine(300, 1.0f)));
    mixer.Post({0, 1, 1, 1});
    EXPECT_GT(Peak(Pull(256)), 0.1f);
    mixer.SetMuted(true);
    mixer.Post({0, 1, 1, 2});
    // This pull happens during the mute, so it has to use up the post of frame 2 as well as stop
    // the voice of frame 1. If the post stayed queued, it would sound after unmuting.
    const std::vector<float> muted = Pull(256);
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    mixer.SetMuted(false);
    EXPECT_EQ(Peak(Pull(256)), 0.0f) << "nothing left over from before or during the mute";
    mixer.Post({0, 1, 1, 3});
    EXPECT_GT(Peak(Pull(256)), 0.1f);
}

TEST_F(MixerTest, AFullQueueDropsPostsAtOnceAndTakesThemAgainOnceDrained) {
    ASSERT_TRUE(mixer.SetClip(0, Sine(300, 0.2f)));
    std::size_t accepted = 0;
    // Nothing pulls during the loop, so the queue fills and Post answers false from then on
    // without waiting. Each post has its own frame number, so none of them merge once they are
    // taken.
    for (std::uint32_t i = 0; i < 1000; ++i) accepted += mixer.Post({0, 1, 1, i}) ? 1 : 0;
    EXPECT_EQ(accepted, Mixer::kQueueCapacity - 1);
    EXPECT_EQ(mixer.Dropped(), 1000 - accepted);
    Pull(16);
    // One pull empties the whole queue. There are more posts than voices, so each later one takes
    // over the oldest voice until the last kVoices posts remain.
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kVoices) << "the newest voices play";
    EXPECT_TRUE(mixer.Post({0, 1, 1, 2000}));
}

// Checks the curve from 0 to 20 in steps of 0.01: unchanged up to kLimitFrom, never falling, below
// 1, and mirrored for negative input so that both halves of a wave bend alike.
TEST_F(MixerTest, TheLimiterBendsOnlyLoudSamplesAndNeverReachesFullScale) {
    float previous = 0.0f;
    for (float x = 0.0f; x <= 20.0f; x += 0.01f) {
        const float y = Mixer::Limit(x);
        if (x <= Mixer::kLimitFrom) {
            ASSERT_EQ(y, x);
        }
        ASSERT_LT(y, 1.0f);
        ASSERT_GE(y, previous) << "it keeps the order of loudness";
        ASSERT_EQ(Mixer::Limit(-x), -y);
        previous = y;
    }
    // Sixteen loud voices at once.
    for (int i = 0; i < Mixer::kVoices; ++i)
        ASSERT_TRUE(mixer.SetClip(i, Sine(200.0f + 37.0f * i, 0.3f, 1.0f)));
    for (int i = 0; i < Mixer::kVoices; ++i) mixer.Post({i, 1, 1, 1});
    const std::vector<float> out = Pull(4096);
    // Both bounds matter: above 0.9 shows that the mix really got loud, below 1 that the limiter
    // held it.
    EXPECT_GT(Peak(out), 0.9f);
    EXPECT_LT(Peak(out), 1.0f);
}

TEST_F(MixerTest, BadClipsAndPostsAreRefusedWithoutHarm) {
    EXPECT_FALSE(mixer.SetClip(-1, Constant(0.1f, 0.1f)));
    // kMaxClips is one past the last slot, hence the 32 in the message.
    EXPECT_FALSE(mixer.SetClip(Mixer::kMaxClips, Constant(0.1f, 0.1f)));
    EXPECT_TRUE(Log::Contains("sound 32 is out of range"));
    AudioClip broken = Constant(0.1f, 0.1f);
    // One bad sample out of thousands is enough to refuse the clip, since a NaN would spread to
    // everything it is mixed with.
    broken.samples[10] = std::nanf("");
    EXPECT_FALSE(mixer.SetClip(0, broken));
    EXPECT_TRUE(Log::Contains("samples that are not numbers"));
    AudioClip noRate = Constant(0.1f, 0.1f);
    noRate.sampleRate = 0;
    EXPECT_FALSE(mixer.SetClip(0, noRate));
    EXPECT_EQ(mixer.Clip(99), nullptr);

    ASSERT_TRUE(mixer.SetClip(1, Constant(0.1f, 0.1f)));
    AudioClip slower;
    slower.sampleRate = 24000;  // another rate plays at its own speed
    slower.samples.assign(2400, 0.1f);
    ASSERT_TRUE(mixer.SetClip(2, slower));
    // In order: an index below the range, one past it, a valid slot without a clip, a volume that
    // is NaN, then zero and negative volumes. What Post answers is left open; what counts is that
    // no voice starts.
    for (const SoundPost p :
         {SoundPost{-1, 1, 1, 1}, SoundPost{Mixer::kMaxClips, 1, 1, 1}, SoundPost{5, 1, 1, 1},
          SoundPost{1, std::nanf(""), 1, 1}, SoundPost{1, 0, 1, 1}, SoundPost{1, -2, 1, 1}})
        mixer.Post(p);
    EXPECT_EQ(Peak(Pull(64)), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "unknown, empty and silent posts start nothing";
    mixer.Post({1, 1, std::nanf(""), 1});  // a pitch that is not a number plays as made
    Pull(0);
    // Played as made means pitch 1, so the 0.1 s clip lasts its full 4800 frames.
    EXPECT_NEAR(FramesUntilSilent(), 4800, 64);
    mixer.Post({2, 1, 1, 1});
    Pull(0);
    // The 2400 samples are read at half a sample per output frame, which again takes 4800 frames
    // at 48000 Hz.
    EXPECT_NEAR(FramesUntilSilent(), 4800, 64) << "0.1 s at 24 kHz is still 0.1 s";
}

}  // namespace
}  // namespace rs
