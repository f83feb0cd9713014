#pragma once
// One reported moment of play: a level started or completed, with its level number and the
// wall-clock time in whole seconds since 1970 (UTC).
#include <array>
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

// Names one event wherever it goes, so that an endpoint that gets it twice (a batch sent again
// after an answer that never arrived) can drop the copy: 16 random bytes, written as 32 hex digits.
using EventId = std::array<std::uint8_t, 16>;
std::string EventIdText(const EventId& id);

// An event as the queue holds it: its id, and whether the endpoint has acknowledged it.
struct QueuedEvent {
    std::string id;
    AnalyticsEvent event;
    bool delivered = false;
};

// "level_started", "level_completed".
std::string_view AnalyticsKindName(AnalyticsKind kind);
std::optional<AnalyticsKind> AnalyticsKindFromName(std::string_view name);
// "2026-12-23T07:01:02Z level_started 3"
std::string FormatAnalyticsEvent(const AnalyticsEvent& event);
// The wall clock in whole seconds since 1970.
std::int64_t WallClockSeconds();

}  // namespace rs
