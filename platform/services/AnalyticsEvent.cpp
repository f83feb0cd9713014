/*
 * Converts analytics kinds, ids and events to text, reads a kind back from its name, and takes the
 * wall clock time for new events.
 */
#include "platform/services/AnalyticsEvent.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace rs {

std::string_view AnalyticsKindName(AnalyticsKind kind) {
    // A kind other than LevelCompleted gets the name of a start, so a new kind needs a branch here
    // and in AnalyticsKindFromName.
    return kind == AnalyticsKind::LevelCompleted ? "level_completed" : "level_started";
}

std::optional<AnalyticsKind> AnalyticsKindFromName(std::string_view name) {
    if (name == "level_started") return AnalyticsKind::LevelStarted;
    if (name == "level_completed") return AnalyticsKind::LevelCompleted;
    return std::nullopt;
}

std::string FormatAnalyticsEvent(const AnalyticsEvent& event) {
    const std::time_t t = static_cast<std::time_t>(event.unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    const std::string_view name = AnalyticsKindName(event.kind);
    // The longest line is a 20-character stamp, a 15-letter name, an 11-character level and two
    // spaces: 48 characters, well inside the buffer.
    char line[96];
    std::snprintf(line, sizeof line, "%s %.*s %d", stamp, static_cast<int>(name.size()), name.data(),
                  event.level);
    return line;
}

std::string EventIdText(const EventId& id) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(id.size() * 2, '0');
    for (std::size_t i = 0; i < id.size(); ++i) {
        // High half first: the byte 0x3f becomes "3f".
        text[2 * i] = kDigits[id[i] >> 4];
        text[2 * i + 1] = kDigits[id[i] & 15];
    }
    return text;
}

std::int64_t WallClockSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace rs
