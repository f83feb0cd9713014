#pragma once
// One reported moment of play: a level started or completed, with its level number and the
// wall-clock time in whole seconds since 1970 (UTC).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rs {

enum class AnalyticsKind { LevelStarted, LevelCompleted };

struct AnalyticsEvent {
    AnalyticsKind kind = AnalyticsKind::LevelStarted;
    int level = 0;
    std::int64_t unixSeconds = 0;
    bool operator==(const AnalyticsEvent&) const = default;
};

// "level_started", "level_completed".
std::string_view AnalyticsKindName(AnalyticsKind kind);
std::optional<AnalyticsKind> AnalyticsKindFromName(std::string_view name);
// "2026-12-23T07:01:02Z level_started 3"
std::string FormatAnalyticsEvent(const AnalyticsEvent& event);
// The wall clock in whole seconds since 1970.
std::int64_t WallClockSeconds();

}  // namespace rs
