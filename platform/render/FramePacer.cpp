#include "platform/render/FramePacer.h"

#include <thread>

namespace rs {

void FramePacer::SetRate(int framesPerSecond) {
    const int fps = framesPerSecond >= 1 ? framesPerSecond : 60;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now) {
    if (!started_) {
        started_ = true;
        next_ = now;  // the first frame's start is not known: one period from its end
    }
    next_ += period_;
    if (now >= next_) {
        // Late: more than a frame behind starts afresh from now; less is made up by the next wait.
        if (now - next_ > period_) next_ = now;
        return Clock::duration::zero();
    }
    return next_ - now;
}

void FramePacer::Pace() {
    const Clock::duration wait = WaitAfterFrame(Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace rs
