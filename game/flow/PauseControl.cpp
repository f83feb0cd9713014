/*
 * Button presses and app events all end in Pause and Resume, which change the scene's paused flag
 * and the pause screen together. The scene alone holds the flag: Paused asks it each time, so
 * there is no second copy to keep in step. Both methods return early when there is nothing to
 * change.
 */
#include "game/flow/PauseControl.h"

#include "game/level/LevelContext.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/Button.h"

namespace rs {

void PauseControl::Awake() {
    Button::Bind(&object(), "pause", [this] { Pause(); });
    Button::Bind(&object(), "resume", [this] { Resume(); });
    if (pauseScreen) pauseScreen->SetActive(false);
    lifecycle_ = AppLifecycle::Listen([this](AppEvent e) {
        // These two events can follow one another; the second finds the level paused and does
        // nothing. Neither has a counterpart that resumes, so the player does that.
        if (e == AppEvent::FocusLost || e == AppEvent::Background) Pause();
        if (e == AppEvent::Back) Paused() ? Resume() : Pause();
    });
}

void PauseControl::Pause() {
    // This also covers the back key: in a level that is not running it does nothing.
    if (!LevelContext::Of(*this).Running() || Paused()) return;
    scene().SetPaused(true);
    if (pauseScreen) pauseScreen->SetActive(true);
}

void PauseControl::Resume() {
    if (!Paused()) return;
    scene().SetPaused(false);
    if (pauseScreen) pauseScreen->SetActive(false);
}

bool PauseControl::Paused() const {
    return scene().Paused();
}

RS_REGISTER_COMPONENT(PauseControl) {
    type.Field("_pauseScreen", &PauseControl::pauseScreen).Rule([](const PauseControl& p, SetupReport& r) {
        r.Require(Button::FindIn(&p.object(), "pause") != nullptr, "",
                  "the pause control needs a button with the action \"pause\" on it or below it");
        r.Require(p.pauseScreen != nullptr, "_pauseScreen", "the pause control needs its pause screen");
        r.Require(p.pauseScreen && Button::FindIn(p.pauseScreen, "resume") != nullptr, "_pauseScreen",
                  "the pause screen needs a button with the action \"resume\"");
        // A screen left out passes here, since there is no transform to ask; the checks above
        // report it.
        r.Require(!p.pauseScreen || p.pauseScreen->transform().IsChildOf(p.transform()), "_pauseScreen",
                  "the pause screen belongs under the pause control, which binds its button");
    });
}

}  // namespace rs
