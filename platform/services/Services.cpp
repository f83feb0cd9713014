/*
 * Holds the one set of installed services and ties it to the engine's frames and the app's
 * lifecycle. The accessors go through Current(), whose slots are filled from the start, and the
 * install functions put an in-memory or recording service where they get null, so the accessors
 * dereference without a check. The callbacks look the services up on each call, so what is
 * installed later is followed too.
 */
#include "platform/services/Services.h"

#include "platform/audio/MixerAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/AppLifecycle.h"
#include "platform/services/MemoryAnalytics.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/MemoryTuningConfig.h"
#include "platform/services/RecordingHaptics.h"
#include "platform/services/RumbleHaptics.h"

namespace rs::Services {
namespace {

struct Installed {
    std::unique_ptr<PrefsStore> prefs = std::make_unique<MemoryPrefsStore>();
    std::unique_ptr<TuningConfig> tuning = std::make_unique<MemoryTuningConfig>();
    std::unique_ptr<Analytics> events = std::make_unique<MemoryAnalytics>();
    std::unique_ptr<Haptics> haptics = std::make_unique<RecordingHaptics>();
    std::unique_ptr<Audio> sound = std::make_unique<RecordingAudio>();
};

// Built at the first call, so services exist even for code that runs during static initialisation.
Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

PrefsStore& Prefs() {
    return *Current().prefs;
}
TuningConfig& Tuning() {
    return *Current().tuning;
}
Analytics& Events() {
    return *Current().events;
}
Haptics& Haptic() {
    return *Current().haptics;
}

void Install(std::unique_ptr<PrefsStore> prefs, std::unique_ptr<TuningConfig> tuning,
             std::unique_ptr<Analytics> events, std::unique_ptr<Haptics> haptics) {
    // Each assignment destroys the service it replaces. A device given to the old haptics is not
    // carried over, so SetRumbleDevice must be called again.
    Installed& now = Current();
    now.prefs = prefs ? std::move(prefs) : std::make_unique<MemoryPrefsStore>();
    now.tuning = tuning ? std::move(tuning) : std::make_unique<MemoryTuningConfig>();
    now.events = events ? std::move(events) : std::make_unique<MemoryAnalytics>();
    now.haptics = haptics ? std::move(haptics) : std::make_unique<RecordingHaptics>();
}

void InstallInMemory() {
    Install(nullptr, nullptr, nullptr, nullptr);
    // Install leaves the sound alone.
    InstallSound(nullptr);
}

void Sync() {
    Current().prefs->Sync();
    Current().events->Sync();
}

void SceneLoading() {
    Current().tuning->SceneLoading();
}

void FollowSceneLoads(Engine& engine) {
    engine.OnSceneBuilt([](Scene&) { SceneLoading(); });
    engine.OnFrameEnd([] { Events().Tick(Analytics::Steady::now()); });
}

void FollowAppLifecycle() {
    struct Away {
        bool unfocused = false, background = false;
    };
    // Two flags, since focus and background overlap: after FocusLost, Background, Foreground the
    // sound is still paused, and only FocusGained lets it go on.
    static Away away;
    // Static, so a second call adds no second listener.
    static const AppLifecycle::Subscription subscription = AppLifecycle::Listen([](AppEvent e) {
        switch (e) {
            case AppEvent::FocusLost:
                away.unfocused = true;
                Sync();
                Events().SendNow();
                break;
            case AppEvent::FocusGained:
                away.unfocused = false;
                break;
            case AppEvent::Background:
                away.background = true;
                [[fallthrough]];
            case AppEvent::Terminating:
                // The system may stop the app any moment now: what is saved is on the disk first.
                Prefs().SyncNow();
                Events().SyncNow();
                Events().SendNow();
                break;
            case AppEvent::Foreground:
                away.background = false;
                break;
            case AppEvent::LowMemory:
                Sync();
                break;
            case AppEvent::Back:
            case AppEvent::GraphicsReset:
                return;
        }
        const bool paused = away.unfocused || away.background;
        // Compared with the sound itself, not a remembered state, so one installed while away is
        // paused at the next event that gets here.
        if (Sound().Paused() != paused) Sound().SetPaused(paused);
    });
}

bool SetRumbleDevice(RumbleDevice* device) {
    // Only RumbleHaptics takes a device; with the recording one the cast gives null and the answer
    // is false. A null device still answers true.
    auto* rumble = dynamic_cast<RumbleHaptics*>(Current().haptics.get());
    if (rumble) rumble->SetDevice(device);
    return rumble != nullptr;
}

Audio& Sound() {
    return *Current().sound;
}

void InstallSound(std::unique_ptr<Audio> sound) {
    Current().sound = sound ? std::move(sound) : std::make_unique<RecordingAudio>();
}

bool SetAudioDevice(AudioDevice* device) {
    auto* mixed = dynamic_cast<MixerAudio*>(Current().sound.get());
    return mixed && mixed->AttachDevice(device);
}

}  // namespace rs::Services
