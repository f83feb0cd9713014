#pragma once
// Analytics kept in memory for the run: for tests, and the default before the real one is installed.
#include "platform/services/Analytics.h"

namespace rs {

class MemoryAnalytics : public Analytics {
  public:
    explicit MemoryAnalytics(Clock clock = WallClockSeconds) : clock_(std::move(clock)) {
        events_.reserve(1024);  // an event reported in play takes no heap block
    }
    void Report(const AnalyticsEvent& event) override {
        events_.push_back(event);
        if (events_.back().unixSeconds == 0) events_.back().unixSeconds = clock_();
    }
    std::vector<AnalyticsEvent> Events() const override { return events_; }

  private:
    Clock clock_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace rs
