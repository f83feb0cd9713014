#pragma once
#include <cstdint>

namespace rs {

// Frame time as behaviours read it. The engine sets it once per frame.
class Time {
  public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

    static float DeltaTime();
    static double TimeSinceStart();
    static std::int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Engine side.
    static void BeginFrame(float dt);
    static void Reset();
};

}  // namespace rs
