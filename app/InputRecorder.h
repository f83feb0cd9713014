#pragma once
// Records a window run as a script that `runshot simulate --replay` plays back to the same state:
// what the run started from (seed, first scene, window size, stored progress, tuning) and, frame by
// frame, the pointer and keys as each frame sampled them, and what happened to the app (focus lost,
// the back key) between frames. Taps on the screen's controls are pointer presses and releases
// over them, played back on a screen of the same size.
#include <cstdint>
#include <string>

#include "app/ScriptFile.h"
#include "platform/core/AppLifecycle.h"

namespace rs {

class InputRecorder {
  public:
    // Takes the stored progress as it stands now (before the first scene loads).
    void Begin(std::uint64_t seed, int firstScene, nlohmann::json tuning, bool dev);
    // Before frame `frame` runs: notes the window's size when it has changed, and the app's events
    // since the last frame (as if given just before this one).
    void BeforeFrame(long frame);
    // After frame `frame` ran: the pointer (went down, moved while held, released) and the keys
    // that went down, as that frame saw them.
    void AfterFrame(long frame);
    // Writes the recording of `frames` frames; false (with a message) when the file cannot be written.
    bool Write(const std::string& file, long frames);
    std::size_t InputCount() const { return script_.events.size(); }

  private:
    ScriptEvent& Add(long frame);

    Script script_;
    Vec2 lastScreen_{0, 0};
    Vec2 lastAt_{-1, -1};
    std::vector<AppEvent> appEvents_;  // since the last frame
    AppLifecycle::Subscription lifecycle_;
};

}  // namespace rs
