/*
 * Keeps each setting as a stored off flag and passes both flags on to the sound and haptics
 * services.
 */
#include "game/flow/GameSettings.h"

#include "game/level/Progress.h"
#include "platform/services/Services.h"

namespace rs {

namespace {
const StoredInt& OffKeyOf(GameSetting setting) {
    return setting == GameSetting::Vibration ? kProgress.vibrationOff : kProgress.soundOff;
}
}  // namespace

bool GameSettings::IsOn(GameSetting setting) {
    return OffKeyOf(setting).Get() == 0;
}

void GameSettings::Set(GameSetting setting, bool on) {
    // Inverted, as the key records "off": switching on stores 0.
    OffKeyOf(setting).Set(on ? 0 : 1);
    // Must follow the store, because Apply reads the keys back.
    Apply();
}

void GameSettings::Apply() {
    Services::Sound().SetMuted(!IsOn(GameSetting::Sound));
    Services::Haptic().SetEnabled(IsOn(GameSetting::Vibration));
}

const char* GameSettings::NameOf(GameSetting setting) {
    return setting == GameSetting::Vibration ? "Vibration" : "Sound";
}

}  // namespace rs
