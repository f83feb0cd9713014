#pragma once
// One launch of the game as its analytics see it: "session_start" when a player's game begins and
// "session_end" (with the seconds it lasted) when it ends, each with the stored level and scene.
// Only the game a person plays has sessions; the tools (simulate, screenshot, overview) do not.
#include <chrono>

#include "game/level/Progress.h"
#include "platform/services/Services.h"

namespace rs {

class PlaySession {
  public:
    PlaySession() { Report(kSessionStarted, -1); }
    ~PlaySession() {
        const std::chrono::duration<double> lasted = std::chrono::steady_clock::now() - began_;
        Report(kSessionEnded, lasted.count());
        Services::Events().SendNow();
    }
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

  private:
    static void Report(std::string_view kind, double seconds) {
        AnalyticsEvent event(kind, kProgress.level.Get(), kProgress.levelScene.Get());
        if (seconds >= 0) event.With("seconds", seconds);
        Services::Events().Report(event);
    }
    const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
};

}  // namespace rs
