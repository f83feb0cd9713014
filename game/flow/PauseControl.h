#pragma once
#include "platform/core/AppLifecycle.h"
#include "platform/core/Object.h"

namespace rs {

// The in-run screen's pause control: its "pause" button stops the whole level where it stands
// (no movement, shots, routines, tweens or physics) and shows the pause screen, whose "resume"
// button goes on from there. Only a running level pauses. The app losing focus or going to the
// background pauses it too; the back key pauses, and resumes a paused level.
class PauseControl : public Behaviour {
  public:
    Object* pauseScreen = nullptr;  // shown while paused; holds the "resume" button

    void Awake() override;

    void Pause();
    void Resume();
    bool Paused() const;

  private:
    AppLifecycle::Subscription lifecycle_;
};

}  // namespace rs
