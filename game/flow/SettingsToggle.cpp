/*
 * A press flips the stored setting and redraws at once, while Update compares the setting with the
 * state on show each frame and redraws only when they differ. Both go through Show, which records
 * in shown_ what it drew.
 */
#include "game/flow/SettingsToggle.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/Button.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenText.h"

namespace rs {

template <>
struct EnumNames<GameSetting> {
    static std::vector<std::string> Get() { return {"Sound", "Vibration"}; }
};

void SettingsToggle::Awake() {
    if (Button* button = object().GetComponent<Button>()) {
        button->onClick = [this] { Toggle(); };
    } else {
        // Without a button the toggle still shows its setting and follows changes to it.
        Log::Printf("settings toggle '%s' has no button to press", object().name().c_str());
    }
    Show(IsOn());
}

void SettingsToggle::Update() {
    const bool on = IsOn();
    // Compared as numbers because shown_ has a third value, -1, which matches neither state.
    if (static_cast<int>(on) != shown_) Show(on);
}

void SettingsToggle::Toggle() {
    GameSettings::Toggle(setting);
    // The setting is read back, so the control shows what is stored and not what the press was
    // meant to do.
    Show(IsOn());
}

void SettingsToggle::Show(bool on) {
    // Recorded before the early returns below; otherwise a toggle with no text would redraw every
    // frame.
    shown_ = on ? 1 : 0;
    if (stateImage) stateImage->SetColor(on ? onColor : offColor);
    if (!stateText) return;
    const std::string& chosen = on ? onText : offText;
    if (!chosen.empty()) {
        stateText->SetText(chosen);
        return;
    }
    label_ = GameSettings::NameOf(setting);
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char can hold for bytes above 127. A name "Sound" ends up as "SOUND ON".
    for (char& c : label_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    label_ += on ? " ON" : " OFF";
    stateText->SetText(label_);
}

RS_REGISTER_COMPONENT(SettingsToggle) {
    type.Field("setting", &SettingsToggle::setting)
        .Field("_stateText", &SettingsToggle::stateText)
        .Field("_stateImage", &SettingsToggle::stateImage)
        .Field("onText", &SettingsToggle::onText)
        .Field("offText", &SettingsToggle::offText)
        .Field("onColor", &SettingsToggle::onColor)
        .Field("offColor", &SettingsToggle::offColor)
        .Rule([](const SettingsToggle& t, SetupReport& r) {
            r.Require(t.object().GetComponent<Button>() != nullptr, "",
                      "needs a Button on its object to be pressed");
            r.Require(t.stateText || t.stateImage, "_stateText",
                      "shows its state nowhere: set _stateText or _stateImage");
        });
}

}  // namespace rs
