#pragma once
// One launch of the game as its analytics see it: "session_start" when a player's game begins and
// "session_end" (with the seconds it lasted) when it ends, each with the stored level and scene.
// Only the game a person plays has sessions; the tools (simulate, screenshot, overview) do not.
// The system ending the app (a page being left) ends the session there, since nothing may run
// after it.
#include <chrono>
#include <utility>

#include "game/level/Progress.h"
#include "platform/core/AppLifecycle.h"
#include "platform/services/Services.h"

namespace rs {

class PlaySession {
  public:
    PlaySession() { Report(kSessionStarted, -1); }
    ~PlaySession() { End(); }
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

  private:
    void End() {
        if (std::exchange(ended_, true)) return;
        const std::chrono::duration<double> lasted = std::chrono::steady_clock::now() - began_;
        Report(kSessionEnded, lasted.count());
        Services::Events().SendNow();
    }
    static void Report(std::string_view kind, double seconds) {
        AnalyticsEvent event(kind, kProgress.level.Get(), kProgress.levelScene.Get());
        if (seconds >= 0) event.With("seconds", seconds);
        Services::Events().Report(event);
    }
    const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    bool ended_ = false;
    const AppLifecycle::Subscription ending_ = AppLifecycle::Listen([this](AppEvent e) {
        if (e == AppEvent::Terminating) End();
    });
};

}  // namespace rs
