/*
 * Turns stored off flags into the state of the sound and haptics services: Set writes one flag,
 * then Apply reads both back.
 */
#include "game/flow/GameSettings.h"

#include "platform/services/Services.h"

namespace rs {

namespace {
const char* KeyOf(GameSetting setting) {
    return setting == GameSetting::Vibration ? GameSettings::kVibrationOffKey : GameSettings::kSoundOffKey;
}
}  // namespace

bool GameSettings::IsOn(GameSetting setting) {
    return Services::Prefs().GetInt(KeyOf(setting)) == 0;
}

void GameSettings::Set(GameSetting setting, bool on) {
    Services::Prefs().SetInt(KeyOf(setting), on ? 0 : 1);
    Apply();
}

void GameSettings::Apply() {
    // Mute takes the opposite sense of the setting: a stored SoundOff of 1 makes IsOn false, which
    // mutes.
    Services::Sound().SetMuted(!IsOn(GameSetting::Sound));
    Services::Haptic().SetEnabled(IsOn(GameSetting::Vibration));
}

const char* GameSettings::NameOf(GameSetting setting) {
    return setting == GameSetting::Vibration ? "Vibration" : "Sound";
}

}  // namespace rs
