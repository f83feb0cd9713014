#pragma once
// The player's settings, stored with the progress: sound and vibration, both on until switched
// off ("SoundOff" and "VibrationOff" hold 1 while off, so a key never written reads as on).
// Apply() hands them to the sound and haptics services; the game manager calls it when a level
// loads, and Set applies a change at once.
namespace rs {

enum class GameSetting { Sound, Vibration };

class GameSettings {
  public:
    static bool IsOn(GameSetting setting);
    static void Set(GameSetting setting, bool on);
    static void Toggle(GameSetting setting) { Set(setting, !IsOn(setting)); }
    static void Apply();
    // "Sound", "Vibration".
    static const char* NameOf(GameSetting setting);
};

}  // namespace rs
