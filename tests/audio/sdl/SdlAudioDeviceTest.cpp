// The sound card device through SDL's dummy driver (which pulls at the real rate on its own
// thread, with no sound card), and what happens when no driver can play.
#include <gtest/gtest.h>
#ifdef RUNSHOT_HAS_SDL_AUDIO
#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/MixerAudio.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/Log.h"

namespace rs {
namespace {

// Passes the mixer through and keeps the loudest sample it saw.
struct Tap : AudioSource {
    // The mixer is held by reference, so it has to outlive the Tap; the tests declare it first.
    explicit Tap(Mixer& m) : mixer(m) {}
    void Mix(float* out, int frames) override {
        mixer.Mix(out, frames);
        float loudest = peak.load();
        for (int i = 0; i < 2 * frames; ++i) loudest = std::fmax(loudest, std::fabs(out[i]));
        peak.store(loudest);
    }
    Mixer& mixer;
    // Written on SDL's audio thread and read by the waiting test, hence atomic. A separate load
    // and store are enough because Mix is the one place that writes it.
    std::atomic<float> peak{0.0f};
};

// At 0.06 radians per sample a cycle takes about 105 samples, so even a short pull catches the
// peak of 0.5.
AudioClip Beep(float seconds) {
    AudioClip clip;
    clip.samples.resize(static_cast<std::size_t>(seconds * clip.sampleRate));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
    return clip;
}

// SDL picks its driver from an environment variable that belongs to the whole process, so each
// test sets it before opening a device and the earlier value is put back afterwards.
class SdlAudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        const char* before = std::getenv("SDL_AUDIODRIVER");
        // The text is copied because setenv below may make the pointer from getenv invalid. An
        // unset variable and an empty one both give "", so hadDriver_ tells TearDown whether to
        // set or to unset.
        saved_ = before ? before : "";
        hadDriver_ = before != nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (hadDriver_) {
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    // Waits (up to 3 s) for `done`, checking every 5 ms.
    template <class F>
    static bool WaitFor(F done) {
        for (int i = 0; i < 600 && !done(); ++i) SDL_Delay(5);
        // Asked once more after the loop, so a condition that comes true during the last delay
        // still counts.
        return done();
    }

  private:
    std::string saved_;
    bool hadDriver_ = false;
};

TEST_F(SdlAudioDeviceTest, APostedSoundIsMixedOnSdlsThreadAndClosingStopsThePulls) {
    Mixer mixer;
    ASSERT_TRUE(mixer.SetClip(0, Beep(0.05f)));
    Tap tap(mixer);
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open(tap, mixer.SampleRate())) << SDL_GetError();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_STREQ(device.DriverName(), "dummy");
    EXPECT_TRUE(Log::Contains("audio: playing through 'dummy' at 48000 Hz"));

    ASSERT_TRUE(mixer.Post({0, 1.0f, 1.0f, 1}));
    ASSERT_TRUE(WaitFor([&] { return tap.peak.load() > 0.1f; })) << "the sound reached the output";
    const std::uint64_t mixedBy = mixer.FramesMixed();
    // 4800 frames are 100 ms at 48000 Hz, twice the length of the 50 ms sound, so its voice must
    // have ended by the time the device closes.
    ASSERT_TRUE(WaitFor([&] { return mixer.FramesMixed() > mixedBy + 4800; }));
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_STREQ(device.DriverName(), "");
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "the 50 ms sound has ended";
    const std::uint64_t atClose = mixer.FramesMixed();
    // 40 ms is 1920 frames of playing time, in which a device still running could be expected to
    // pull again.
    SDL_Delay(40);
    EXPECT_EQ(mixer.FramesMixed(), atClose) << "nothing pulls after Close";
    device.Close();  // a second close is harmless
}

TEST_F(SdlAudioDeviceTest, PausedItStopsPullingAndGoesOnWhenResumed) {
    Mixer mixer;
    Tap tap(mixer);
    SdlAudioDevice device;
    // The device has to remember a pause set before Open, or it would pull as soon as it opened.
    device.SetPaused(true);  // paused before it opens: it opens paused
    ASSERT_TRUE(device.Open(tap, mixer.SampleRate())) << SDL_GetError();
    SDL_Delay(40);
    EXPECT_EQ(mixer.FramesMixed(), 0u);
    device.SetPaused(false);
    ASSERT_TRUE(WaitFor([&] { return mixer.FramesMixed() > 2048; }));
    device.Close();
}

TEST_F(SdlAudioDeviceTest, TheGamesSoundPlaysThroughItAndKeepsItsClipsWhilePlaying) {
    MixerAudio audio;
    // Clips go in before the device is attached, because changing one is refused while the device
    // plays.
    ASSERT_TRUE(audio.SetClip(3, Beep(0.2f)));
    SdlAudioDevice device;
    ASSERT_TRUE(audio.AttachDevice(&device));
    EXPECT_EQ(&audio.Device(), &device);
    EXPECT_FALSE(audio.SetClip(3, Beep(0.1f))) << "the audio thread is reading the clips";
    EXPECT_TRUE(Log::Contains("sound 3 not changed"));
    const std::uint64_t before = audio.mixer().FramesMixed();
    audio.Play(3);
    // This counts frames pulled, not loudness: 2048 more frames, about 43 ms, show that the device
    // is driving the game's mixer.
    ASSERT_TRUE(WaitFor([&] { return audio.mixer().FramesMixed() > before + 2048; }));
    // device is declared after audio and so destroyed first; detaching it keeps audio from holding
    // a pointer to a device that is gone. With the pulls stopped, the clip can be changed again
    // below.
    ASSERT_TRUE(audio.AttachDevice(nullptr));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(&audio.Device(), &audio.BuiltInDevice());
    EXPECT_TRUE(audio.SetClip(3, Beep(0.1f)));
}

TEST_F(SdlAudioDeviceTest, WithNoDriverThatPlaysTheGameGoesOnWithoutSound) {
    // Replaces the fixture's dummy driver with a name SDL does not know, so opening fails;
    // TearDown still restores the value saved before either.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MixerAudio audio;
    ASSERT_TRUE(audio.SetClip(0, Beep(0.1f)));
    SdlAudioDevice device;
    EXPECT_FALSE(audio.AttachDevice(&device));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(Log::Contains("SDL audio is unavailable"));
    EXPECT_TRUE(Log::Contains("the SDL audio device could not open; playing without sound"));
    EXPECT_EQ(&audio.Device(), &audio.BuiltInDevice());
    // With the built-in device back in place, plays are still accepted and counted though no sound
    // card is there.
    audio.Play(0);
    EXPECT_EQ(audio.Count(0), 1u);
}

}  // namespace
}  // namespace rs
#endif
