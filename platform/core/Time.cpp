/*
 * Holds one process-wide clock that BeginFrame moves forward, so readers see the same values until
 * the next BeginFrame or Reset.
 */
#include "platform/core/Time.h"

namespace rs {
namespace {
struct Clock {
    float dt = 0.0f;
    double t = 0.0;
    std::int64_t frame = 0;
    int targetFps = 60;
};
Clock& C() {
    static Clock c;
    return c;
}
}  // namespace

float Time::DeltaTime() {
    return C().dt;
}
double Time::TimeSinceStart() {
    return C().t;
}
std::int64_t Time::FrameCount() {
    return C().frame;
}
int Time::TargetFrameRate() {
    return C().targetFps;
}
void Time::SetTargetFrameRate(int fps) {
    C().targetFps = fps;
}
void Time::BeginFrame(float dt) {
    C().dt = dt;
    C().t += dt;
    ++C().frame;
}
void Time::Reset() {
    // This also puts the target frame rate back to 60.
    C() = Clock{};
}

}  // namespace rs
