#pragma once
// One reported moment of play: its kind (a name the game gives it: "level_completed"), the level
// number and the scene index it happened in, the wall-clock time in whole seconds since 1970
// (UTC), and the values of its kind as one small JSON object ({"row":4,"coins":120}). Made and
// copied without the heap, so that reporting in play allocates nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rs {

class AnalyticsEvent {
  public:
    static constexpr std::size_t kKindBytes = 23;  // the longest kind name
    static constexpr std::size_t kDataBytes = 95;  // the longest JSON of the kind's values

    AnalyticsEvent() = default;
    // `kind` is a plain name (letters, digits, '_'); a longer one is cut.
    AnalyticsEvent(std::string_view kind, int level, int scene = -1, std::int64_t unixSeconds = 0);

    // Adds one of the kind's values, `name` a plain identifier. A value that does not fit is left
    // out (the object stays whole). Texts are JSON-escaped.
    AnalyticsEvent& With(std::string_view name, double value);
    AnalyticsEvent& With(std::string_view name, std::string_view text);
    // The values as stored ("" for none, else a JSON object); false (and none kept) when it does not
    // fit or is no JSON object's text.
    bool SetData(std::string_view json);

    std::string_view Kind() const { return {kind_.data(), kindSize_}; }
    std::string_view Data() const { return {data_.data(), dataSize_}; }

    int level = 0;
    int scene = -1;  // -1: no scene (before the first one loads)
    std::int64_t unixSeconds = 0;

    bool operator==(const AnalyticsEvent& other) const {
        return Kind() == other.Kind() && Data() == other.Data() && level == other.level &&
               scene == other.scene && unixSeconds == other.unixSeconds;
    }

  private:
    bool Append(std::string_view name, std::string_view json);
    std::array<char, kKindBytes> kind_{};
    std::array<char, kDataBytes> data_{};
    std::uint8_t kindSize_ = 0, dataSize_ = 0;
};

// The kinds every game reports (the rest are the game's own).
inline constexpr std::string_view kLevelStarted = "level_started";
inline constexpr std::string_view kLevelCompleted = "level_completed";
inline constexpr std::string_view kSessionStarted = "session_start";
inline constexpr std::string_view kSessionEnded = "session_end";

// What every event of one run of the game carries besides its own: the session (one per launch),
// the game's version and the platform it runs on; and, for the endpoint, the install (one per data
// folder, kept there). Ids are 32 hex digits of 16 random bytes.
struct AnalyticsClient {
    static constexpr std::size_t kVersionBytes = 15, kPlatformBytes = 11;
    std::string install;
    std::string session;
    std::string version;   // "1.0.0"; cut to kVersionBytes
    std::string platform;  // "linux", "web"; cut to kPlatformBytes
};

// Names one event wherever it goes, so that an endpoint that gets it twice (a batch sent again
// after an answer that never arrived) can drop the copy: 16 random bytes, written as 32 hex digits.
using EventId = std::array<std::uint8_t, 16>;
std::string EventIdText(const EventId& id);
// 16 bytes from the system's source of random numbers (getrandom, or the browser's crypto).
EventId RandomId();
// An id read back from its 32 hex digits (none for anything else).
std::optional<EventId> EventIdFromText(std::string_view text);

// An event as the queue holds it: its id, the run it was reported in, and whether the endpoint
// has acknowledged it.
struct QueuedEvent {
    std::string id;
    AnalyticsEvent event;
    std::string session, version, platform;  // empty for an event stored before they were kept
    bool delivered = false;
};

// "2026-12-23T07:01:02Z level_started 3", then the scene and the values when it has them:
// "2026-12-23T07:01:02Z level_completed 3 scene 3 {"row":4,"coins":120,"seconds":61.5}".
std::string FormatAnalyticsEvent(const AnalyticsEvent& event);
// The wall clock in whole seconds since 1970.
std::int64_t WallClockSeconds();

}  // namespace rs
