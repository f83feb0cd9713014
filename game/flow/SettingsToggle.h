#pragma once
#include <string>

#include "game/flow/GameSettings.h"
#include "platform/core/Object.h"

namespace rs {

class Image;
class ScreenText;

// A screen control that switches one setting (sound or vibration) on and off. The Button on its
// object flips the setting, which is stored and applied at once; `stateText` shows `onText` or
// `offText` (empty: "SOUND ON" / "SOUND OFF" and so on) and `stateImage` takes `onColor` or
// `offColor`. It follows a change made elsewhere (another toggle of the same setting).
class SettingsToggle : public Behaviour {
  public:
    GameSetting setting = GameSetting::Sound;
    ScreenText* stateText = nullptr;
    Image* stateImage = nullptr;
    std::string onText;
    std::string offText;
    Color onColor{0.251f, 0.7843f, 0.4706f, 1.0f};
    Color offColor{0.45f, 0.47f, 0.53f, 1.0f};

    void Awake() override;
    void Update() override;
    void Toggle();
    bool IsOn() const { return GameSettings::IsOn(setting); }

  private:
    void Show(bool on);
    int shown_ = -1;  // the state on show: -1 none yet, 0 off, 1 on
    std::string label_;
};

}  // namespace rs
