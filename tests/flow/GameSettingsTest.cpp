// The sound and vibration settings: stored with the progress, applied when a level loads and at
// once when changed, and the toggle that shows and flips them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameSettings.h"
#include "game/flow/SettingsToggle.h"
#include "platform/audio/MixerAudio.h"
#include "platform/io/SceneLoader.h"
#include "platform/io/SceneValidator.h"
#include "platform/render/Button.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenText.h"
#include "platform/services/RumbleHaptics.h"
#include "platform/services/Services.h"
#include "platform/services/SqlitePrefsStore.h"
#include "services/TempFolder.h"
#include "support/GameFixture.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

// A rumble device that is always connected and only counts pulses, so a pulse held back by the
// setting shows as a count that does not move.
struct Pad : RumbleDevice {
    int pulses = 0;
    bool Connected() const override { return true; }
    void Rumble(const RumblePulse&) override { ++pulses; }
};

// Services are shared by the whole process. Resetting them on both sides keeps a muted sound or a
// temporary store from reaching the next test.
class GameSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Services::InstallInMemory(); }
    void TearDown() override { Services::InstallInMemory(); }
};

TEST_F(GameSettingsTest, TheSettingsAreStoredWithTheProgressAndSurviveARestart) {
    test::TempFolder dir;
    Services::Install(SqlitePrefsStore::OpenIn(dir.path()), nullptr, nullptr, nullptr);
    EXPECT_TRUE(GameSettings::IsOn(GameSetting::Sound)) << "nothing stored: on";
    EXPECT_TRUE(GameSettings::IsOn(GameSetting::Vibration));

    GameSettings::Set(GameSetting::Sound, false);
    GameSettings::Toggle(GameSetting::Vibration);
    // The keys store the off state, so a missing key, which reads as 0, means on. That is why both
    // settings were on before anything had been stored.
    EXPECT_EQ(Services::Prefs().GetInt("SoundOff"), 1);
    EXPECT_EQ(Services::Prefs().GetInt("VibrationOff"), 1);
    EXPECT_TRUE(Services::Sound().Muted()) << "applied at once";
    EXPECT_FALSE(Services::Haptic().Enabled());

    // The next start: a fresh store on the same file, and fresh services that know nothing yet.
    Services::Install(SqlitePrefsStore::OpenIn(dir.path()), nullptr, nullptr, nullptr);
    // A new mixer starts unmuted even though the store says the sound is off. IsOn reads the store
    // and is right at once, while the services learn of it only through Apply.
    Services::InstallSound(std::make_unique<MixerAudio>());
    EXPECT_FALSE(Services::Sound().Muted());
    EXPECT_FALSE(GameSettings::IsOn(GameSetting::Sound));
    GameSettings::Apply();
    EXPECT_TRUE(Services::Sound().Muted());
    EXPECT_FALSE(Services::Haptic().Enabled());

    GameSettings::Set(GameSetting::Sound, true);
    EXPECT_EQ(Services::Prefs().GetInt("SoundOff"), 0);
    EXPECT_FALSE(Services::Sound().Muted());
    EXPECT_FALSE(Services::Haptic().Enabled()) << "each setting on its own";
}

TEST_F(GameSettingsTest, VibrationOffStopsTheRumbleWhilePulsesAreStillRecorded) {
    Pad pad;
    Services::Install(nullptr, nullptr, nullptr, std::make_unique<RumbleHaptics>(&pad));
    // The trace: one pulse while on makes 1, two while off leave it at 1 but bring the record to
    // three, and one more after switching back on makes 2. The switch therefore acts between the
    // record and the device.
    Services::Haptic().Light();
    GameSettings::Set(GameSetting::Vibration, false);
    Services::Haptic().Medium();
    Services::Haptic().Success();
    EXPECT_EQ(pad.pulses, 1);
    EXPECT_EQ(Services::Haptic().Recent().size(), 3u) << "the record shows what the game asked for";
    GameSettings::Set(GameSetting::Vibration, true);
    Services::Haptic().Light();
    EXPECT_EQ(pad.pulses, 2);
}

class SettingsOnLoadTest : public test::GameFixture {};

TEST_F(SettingsOnLoadTest, ALevelAppliesTheStoredSettingsWhenItLoads) {
    MakeScenes(6);
    prefs().SetInt("LevelPref", 1);
    // Written straight to the prefs, past GameSettings::Set, so nothing is applied at this moment
    // and only the level load can mute the sound and stop the vibration.
    prefs().SetInt("SoundOff", 1);
    prefs().SetInt("VibrationOff", 1);
    Open(1);
    EXPECT_TRUE(Services::Sound().Muted());
    EXPECT_FALSE(Services::Haptic().Enabled());
    // Again only the stored values change. The services must still be off here and come on when
    // scene 2 loads, which shows that loading applies a setting in both directions.
    prefs().SetInt("SoundOff", 0);
    prefs().SetInt("VibrationOff", 0);
    gm().NextLevel();
    Step();
    EXPECT_EQ(ActiveScene(), 2);
    EXPECT_FALSE(Services::Sound().Muted());
    EXPECT_TRUE(Services::Haptic().Enabled());
}

// A start screen with three toggles: two for the sound (one with an image), one for vibration
// with its own words.
class SettingsToggleTest : public test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Services::InstallInMemory();
    }
    void TearDown() override { Services::InstallInMemory(); }

    LoadResult LoadScreen() {
        // SoundMirror gives no setting, and the tests below expect it to act on the sound, so it
        // also covers the default. An @ name refers to the object with that id, which lets a
        // toggle show its state on itself or on a child.
        const char* text = R"({"objects": [{"name": "StartScreen", "children": [
            {"name": "SoundToggle", "id": "soundImage", "components": [
                {"type": "Image", "sprite": "circle"},
                {"type": "Button", "action": "sound"},
                {"type": "SettingsToggle", "setting": "Sound", "_stateText": "@soundLabel",
                 "_stateImage": "@soundImage", "offColor": [0.2, 0.2, 0.2, 1]}],
             "children": [{"name": "Label", "id": "soundLabel", "components": [{"type": "ScreenText"}]}]},
            {"name": "SoundMirror", "id": "mirrorText", "components": [
                {"type": "ScreenText"},
                {"type": "Button", "action": "sound2"},
                {"type": "SettingsToggle", "_stateText": "@mirrorText"}]},
            {"name": "VibrationToggle", "id": "buzzText", "components": [
                {"type": "ScreenText"},
                {"type": "Button", "action": "vibration"},
                {"type": "SettingsToggle", "setting": "Vibration", "_stateText": "@buzzText",
                 "onText": "BUZZ", "offText": "QUIET"}]}
        ]}]})";
        return LoadSceneText(text, "start.json", scene(),
                             AssetPaths::At(RUNSHOT_SOURCE_DIR "/tests/io/fixtures"));
    }
    // Looks on the named object and below it, so it serves both the label child of SoundToggle and
    // the toggles that carry their own text. An object that is found must have a ScreenText
    // somewhere in there.
    std::string TextOf(const std::string& name) {
        Object* o = scene().Find(name);
        return o ? o->GetComponentInChildren<ScreenText>()->text : "(none)";
    }
    // The action must exist in the loaded screen, since the result is dereferenced unchecked.
    Button& ButtonOf(const std::string& action) { return *Button::FindByAction(scene(), action); }
};

TEST_F(SettingsToggleTest, PressingFlipsStoresAndShowsTheSettingAndEveryToggleOfItFollows) {
    // Stored before the screen loads, so the toggle has to pick up an existing value and show
    // QUIET without being pressed.
    Services::Prefs().SetInt("VibrationOff", 1);  // stored earlier
    const LoadResult loaded = LoadScreen();
    ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors[0]);
    Step();
    EXPECT_EQ(TextOf("SoundToggle"), "SOUND ON");
    EXPECT_EQ(TextOf("SoundMirror"), "SOUND ON");
    EXPECT_EQ(TextOf("VibrationToggle"), "QUIET");
    const Image& image = *scene().Find("SoundToggle")->GetComponent<Image>();
    // A default toggle supplies the expected colour, because the screen text sets offColor but
    // leaves onColor alone.
    EXPECT_EQ(image.color, SettingsToggle().onColor);

    ButtonOf("sound").Press();
    EXPECT_EQ(Services::Prefs().GetInt("SoundOff"), 1);
    EXPECT_TRUE(Services::Sound().Muted()) << "applied at once";
    // The pressed toggle shows its new state with no step in between; the mirror is checked only
    // after one, as it has to notice a change made elsewhere.
    EXPECT_EQ(TextOf("SoundToggle"), "SOUND OFF");
    EXPECT_EQ(image.color, Color(0.2f, 0.2f, 0.2f, 1.0f));
    Step();
    EXPECT_EQ(TextOf("SoundMirror"), "SOUND OFF") << "the other sound toggle follows";

    // Pressing the mirror flips the shared setting back, so following works both ways. The step
    // gives the first toggle its turn to catch up.
    ButtonOf("sound2").Press();
    Step();
    EXPECT_FALSE(Services::Sound().Muted());
    EXPECT_EQ(TextOf("SoundToggle"), "SOUND ON");

    // Vibration was stored as off, so this press turns it on: QUIET becomes BUZZ and the key goes
    // from 1 to 0.
    ButtonOf("vibration").Press();
    EXPECT_EQ(TextOf("VibrationToggle"), "BUZZ");
    EXPECT_EQ(Services::Prefs().GetInt("VibrationOff"), 0);
    EXPECT_TRUE(Services::Haptic().Enabled());
    EXPECT_FALSE(Services::Sound().Muted()) << "the sound is left alone";
}

TEST_F(SettingsToggleTest, ValidationNamesAToggleWithNoButtonOrNothingToShowItsState) {
    const char* text = R"({"objects": [
        {"name": "Bare", "components": [{"type": "SettingsToggle", "setting": "Vibration"}]},
        {"name": "Fine", "id": "i", "components": [{"type": "Image"}, {"type": "Button"},
                                        {"type": "SettingsToggle", "_stateImage": "@i"}]}]})";
    // Loading accepts the incomplete toggle; what it lacks is found only by the validation that
    // follows.
    ASSERT_TRUE(
        LoadSceneText(text, "start.json", scene(), AssetPaths::At(RUNSHOT_SOURCE_DIR "/tests/io/fixtures"))
            .ok);
    SetupReport report;
    ValidateScene(scene(), "start.json", report);
    // The whole list is compared, so Fine must add no line. It has a button and an image but no
    // text, which shows that one of the two state displays is enough.
    EXPECT_EQ(report.Lines(),
              (std::vector<std::string>{
                  "start.json: Bare: SettingsToggle: needs a Button on its object to be pressed",
                  "start.json: Bare: SettingsToggle: _stateText: shows its state nowhere: set "
                  "_stateText or _stateImage"}));
    // A setting name outside the known ones fails at load already, and the error lists the
    // accepted names.
    const char* wrong =
        R"({"objects": [{"name": "T", "components": [{"type": "SettingsToggle", "setting": "Music"}]}]})";
    const LoadResult bad =
        LoadSceneText(wrong, "start.json", scene(), AssetPaths::At(RUNSHOT_SOURCE_DIR "/tests/io/fixtures"));
    ASSERT_FALSE(bad.ok);
    EXPECT_NE(bad.errors[0].find("expected one of Sound Vibration"), std::string::npos) << bad.errors[0];
    Step();  // a toggle with no button wakes with a log line, and nothing breaks
    EXPECT_TRUE(LogHas("settings toggle 'Bare' has no button to press"));
}

}  // namespace
}  // namespace rs
