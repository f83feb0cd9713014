#include "app/web/WebLifecycle.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Button.h"
#include "platform/services/Services.h"
#include "platform/web/WebDataFolder.h"

namespace rs {

void WebLifecycle::Hidden() {
    if (hidden_) return;
    hidden_ = true;
    // What the player's tap on the in-run screen's pause control does (nothing on other screens).
    if (Scene* s = engine_.ActiveScene())
        if (Button* pause = Button::FindByAction(*s, "pause")) pause->Press();
    Services::SetAudioDevice(nullptr);
    Services::Sync();  // progress and events, before they are kept in the browser
    WebDataFolder::Save();
    Log::Info("web: the page is hidden; the run is paused and progress is saved");
}

void WebLifecycle::Shown() {
    if (!hidden_) return;
    hidden_ = false;
    Services::SetAudioDevice(&speakers_);
    Log::Info("web: the page is shown again");
}

}  // namespace rs
