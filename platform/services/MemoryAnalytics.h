#pragma once
// Analytics kept in memory for the run: for tests, and the default before the real one is installed.
#include "platform/services/Analytics.h"

namespace rs {

class MemoryAnalytics : public Analytics {
  public:
    explicit MemoryAnalytics(Clock clock = WallClockSeconds) : clock_(std::move(clock)) {
        events_.reserve(1024);  // an event reported in play takes no heap block
    }
    void LevelStarted(int level) override { Add(AnalyticsKind::LevelStarted, level); }
    void LevelCompleted(int level) override { Add(AnalyticsKind::LevelCompleted, level); }
    std::vector<AnalyticsEvent> Events() const override { return events_; }

  private:
    void Add(AnalyticsKind kind, int level) { events_.push_back({kind, level, clock_()}); }
    Clock clock_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace rs
