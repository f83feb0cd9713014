#pragma once
// Holds a frame loop to a frame rate: after each frame, how long to sleep so that frames start
// one period apart. It keeps a deadline rather than measuring each frame, so short and long frames
// even out; a loop that falls more than a frame behind starts counting afresh instead of racing
// to catch up.
#include <chrono>

namespace rs {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(int framesPerSecond = 60) { SetRate(framesPerSecond); }
    // 60 for anything below 1.
    void SetRate(int framesPerSecond);
    Clock::duration Period() const { return period_; }

    // Called when a frame is done, at `now`: the time to sleep before the next one (zero when late).
    Clock::duration WaitAfterFrame(Clock::time_point now);
    // Sleeps that long (the thread sleeps; it does not spin).
    void Pace();

  private:
    Clock::duration period_{};
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace rs
