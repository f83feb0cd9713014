// The game's real sound service: plays stamped with the game frame, muting, devices coming and
// going, and its place among the services.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/MixerAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

// The phase moves 0.05 radians per sample, a period of about 126 samples, so 512 samples of the
// clip hold about four full swings and reach its peak of 0.4.
AudioClip Tone(float seconds) {
    AudioClip clip;
    clip.samples.resize(static_cast<std::size_t>(seconds * clip.sampleRate));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = 0.4f * std::sin(0.05f * float(i));
    return clip;
}

// Pulling is what makes the mixer run here: a NullAudioDevice has no thread of its own, so a
// queued play becomes a voice when a test calls this. The output is stereo, two floats per frame.
float PeakOf(NullAudioDevice& device, int frames = 512) {
    std::vector<float> out(static_cast<std::size_t>(2 * frames));
    device.Pull(out.data(), frames);
    float p = 0.0f;
    for (float s : out) p = std::fmax(p, std::fabs(s));
    return p;
}

// Log, Time and Services are shared by the whole process. They are reset around each test so that
// frame stamps, log lines and an installed sound service do not reach the next one.
class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        Time::Reset();
    }
    void TearDown() override {
        Time::Reset();
        Services::InstallInMemory();
    }
};

TEST_F(MixerAudioTest, PlaysAreStampedWithTheGameFrameSoAVolleyIsOneVoice) {
    MixerAudio audio;
    ASSERT_TRUE(audio.SetClip(4, Tone(0.5f)));
    Time::BeginFrame(1.0f / 60);
    // All six plays carry the same frame stamp and sound, so the mixer makes one voice of them.
    // The play after the next BeginFrame has a new stamp and gets a second voice, while the record
    // counts all seven.
    for (int i = 0; i < 6; ++i) audio.Play(4, 0.5f, 1.0f);
    EXPECT_GT(PeakOf(audio.BuiltInDevice()), 0.1f);
    EXPECT_EQ(audio.mixer().ActiveVoices(), 1);
    Time::BeginFrame(1.0f / 60);
    audio.Play(4, 0.5f, 1.1f);
    // Called for its effect, not its result: the play waits in the queue until a pull starts its
    // voice.
    PeakOf(audio.BuiltInDevice());
    EXPECT_EQ(audio.mixer().ActiveVoices(), 2) << "the next frame's shot is a shot of its own";
    ASSERT_EQ(audio.Recent().size(), 7u) << "the record keeps every play the game asked for";
    EXPECT_FLOAT_EQ(audio.Recent().back().pitch, 1.1f);
    EXPECT_EQ(audio.Count(4), 7u);
}

TEST_F(MixerAudioTest, MutedItRecordsThePlaysButNothingSounds) {
    MixerAudio audio;
    ASSERT_TRUE(audio.SetClip(0, Tone(0.5f)));
    audio.Play(0);
    audio.SetMuted(true);
    EXPECT_TRUE(audio.Muted());
    audio.Play(0);
    EXPECT_EQ(PeakOf(audio.BuiltInDevice()), 0.0f) << "what played before the mute stops too";
    EXPECT_EQ(audio.Count(0), 2u);
    audio.SetMuted(false);
    // Neither the play stopped by the mute nor the one made during it comes back; it takes a new
    // Play to be heard again.
    EXPECT_EQ(PeakOf(audio.BuiltInDevice()), 0.0f);
    audio.Play(0);
    EXPECT_GT(PeakOf(audio.BuiltInDevice()), 0.1f);
}

TEST_F(MixerAudioTest, PausedWithTheAppNothingIsQueuedAndItsDeviceIsToldEvenOneAttachedMeanwhile) {
    struct Pausable : NullAudioDevice {
        // Notes the pause without stopping Pull, so the silence measured below shows that
        // MixerAudio queued nothing, not that the device refused to run.
        void SetPaused(bool p) override { paused = p; }
        bool paused = false;
    } card, next;
    MixerAudio audio;
    ASSERT_TRUE(audio.SetClip(0, Tone(0.5f)));
    ASSERT_TRUE(audio.AttachDevice(&card));
    audio.SetPaused(true);
    EXPECT_TRUE(card.paused);
    audio.Play(0);
    EXPECT_EQ(audio.Count(0), 1u) << "recorded";
    EXPECT_EQ(PeakOf(card), 0.0f) << "not queued to burst out on the way back";
    // A device attached during a pause must be told of it at once, or it would start running while
    // the app is still paused.
    ASSERT_TRUE(audio.AttachDevice(&next));
    EXPECT_TRUE(next.paused);
    audio.SetPaused(false);
    EXPECT_FALSE(next.paused);
    audio.Play(0);
    EXPECT_GT(PeakOf(next), 0.1f);
    EXPECT_FALSE(audio.Muted()) << "the player's own setting is left alone";
}

TEST_F(MixerAudioTest, ANewDeviceStartsFreshAndOneThatCannotOpenLeavesTheGameSilentButRunning) {
    MixerAudio audio;
    ASSERT_TRUE(audio.SetClip(0, Tone(0.5f)));
    for (std::uint32_t i = 0; i < 1000; ++i) {
        Time::BeginFrame(1.0f / 60);
        audio.Play(0);  // headless: nothing pulls; the queue fills and the rest is dropped
    }
    // The queue takes kQueueCapacity - 1 plays before it is full. Were the capacity 64, 63 plays
    // would wait and 937 would be dropped. Each play has its own frame, so merging cannot account
    // for the missing ones.
    EXPECT_EQ(audio.mixer().Dropped(), 1000 - (Mixer::kQueueCapacity - 1));

    NullAudioDevice card;
    ASSERT_TRUE(audio.AttachDevice(&card));
    EXPECT_EQ(&audio.Device(), &card);
    EXPECT_FALSE(audio.BuiltInDevice().IsOpen());
    EXPECT_EQ(PeakOf(card), 0.0f) << "what waited for no one is not played late";
    audio.Play(0);
    EXPECT_GT(PeakOf(card), 0.1f);

    struct Broken : AudioDevice {
        bool Open(AudioSource&, int) override { return false; }
        void Close() override {}
        bool IsOpen() const override { return false; }
        const char* Name() const override { return "broken"; }
    } broken;
    // The old device is closed even though the new one fails, and it is not reopened: the built-in
    // device takes over, so the game can go on calling Play as before.
    EXPECT_FALSE(audio.AttachDevice(&broken));
    EXPECT_TRUE(Log::Contains("the broken device could not open; playing without sound"));
    EXPECT_FALSE(card.IsOpen()) << "the old device was closed";
    EXPECT_EQ(&audio.Device(), &audio.BuiltInDevice());
    audio.Play(0);
    EXPECT_GT(PeakOf(audio.BuiltInDevice()), 0.1f);
}

TEST_F(MixerAudioTest, TheServicesRecordUntilTheRealSoundIsInstalled) {
    Services::InstallInMemory();
    NullAudioDevice card;
    EXPECT_FALSE(Services::SetAudioDevice(&card)) << "the recording sound has no device";
    Services::Sound().Play(1, 0.5f);
    EXPECT_EQ(Services::Sound().Count(1), 1u);
    EXPECT_FALSE(Services::Sound().SetClip(Audio::kMaxSounds, AudioClip{}));

    auto real = std::make_unique<MixerAudio>();
    ASSERT_TRUE(real->SetClip(1, Tone(0.2f)));
    Services::InstallSound(std::move(real));
    // The new service starts its own record; the play made on the recording sound is not carried
    // over.
    EXPECT_EQ(Services::Sound().Count(1), 0u);
    ASSERT_TRUE(Services::SetAudioDevice(&card));
    Services::Sound().Play(1);
    EXPECT_GT(PeakOf(card), 0.1f);
    // The service outlives this test body but card does not, so the device is detached, and
    // thereby closed, before card goes out of scope.
    EXPECT_TRUE(Services::SetAudioDevice(nullptr));
    EXPECT_FALSE(card.IsOpen());

    Services::InstallInMemory();
    EXPECT_NE(dynamic_cast<RecordingAudio*>(&Services::Sound()), nullptr);
}

}  // namespace
}  // namespace rs
