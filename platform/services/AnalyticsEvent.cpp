/*
 * Builds and prints one analytics event, and makes the random ids that tell events apart. The
 * values are kept as JSON text in a fixed buffer: With() turns a value into JSON text and hands it
 * to Append(), which reopens the object, adds a member and closes it again. SetData() replaces
 * that text in one go instead. The id functions turn 16 bytes into 32 hex digits and back.
 */
#include "platform/services/AnalyticsEvent.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

namespace rs {
namespace {

bool PlainChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

AnalyticsEvent::AnalyticsEvent(std::string_view kind, int levelNumber, int sceneIndex, std::int64_t seconds)
    : level(levelNumber), scene(sceneIndex), unixSeconds(seconds) {
    // The size is tested before each write, so a long name stops at the array's end. No NUL is
    // stored; kindSize_ alone marks where the name ends. "level-up" is kept as "level_up".
    for (char c : kind) {
        if (kindSize_ == kKindBytes) break;
        kind_[kindSize_++] = PlainChar(c) ? c : '_';
    }
}

bool AnalyticsEvent::Append(std::string_view name, std::string_view json) {
    // {"name":json} or ,"name":json before the closing brace.
    const std::size_t need = name.size() + json.size() + 4 + (dataSize_ == 0 ? 2 : 0);
    // Tested before a byte is written, so a refused member leaves the object as it was. After
    // {"row":4}, 9 bytes, adding coins with 120 needs 5 + 3 + 4 = 12 more, 21 in all: the comma
    // takes the place of the old closing brace.
    if (dataSize_ + need > kDataBytes) return false;
    char* at = data_.data() + (dataSize_ == 0 ? 0 : dataSize_ - 1);
    *at++ = dataSize_ == 0 ? '{' : ',';
    *at++ = '"';
    for (char c : name) *at++ = PlainChar(c) ? c : '_';
    *at++ = '"';
    *at++ = ':';
    std::memcpy(at, json.data(), json.size());
    at += json.size();
    *at++ = '}';
    dataSize_ = static_cast<std::uint8_t>(at - data_.data());
    return true;
}

AnalyticsEvent& AnalyticsEvent::With(std::string_view name, double value) {
    char number[32];
    if (!std::isfinite(value)) value = 0;  // JSON has no infinities; a broken value says 0
    // Six significant digits are kept: 61.5 stays 61.5, while 1234567 becomes 1.23457e+06, which
    // JSON also reads as a number.
    const int n = std::snprintf(number, sizeof number, "%.6g", value);
    Append(name, std::string_view(number, static_cast<std::size_t>(n)));
    return *this;
}

AnalyticsEvent& AnalyticsEvent::With(std::string_view name, std::string_view text) {
    char quoted[kDataBytes];
    std::size_t n = 0;
    quoted[n++] = '"';
    for (char c : text) {
        // One turn may write a backslash and a character, and the closing quote must still fit
        // after them: with 95 bytes, n may be at most 92 here.
        if (n + 3 > sizeof quoted) return *this;  // too long to keep: left out
        if (c == '"' || c == '\\') quoted[n++] = '\\';
        quoted[n++] = static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    quoted[n++] = '"';
    Append(name, std::string_view(quoted, n));
    return *this;
}

bool AnalyticsEvent::SetData(std::string_view json) {
    // Only the outer braces are looked at; the text between them is not parsed.
    const bool object = json.empty() || (json.size() >= 2 && json.front() == '{' && json.back() == '}');
    if (!object || json.size() > kDataBytes) {
        dataSize_ = 0;
        return false;
    }
    if (!json.empty()) std::memcpy(data_.data(), json.data(), json.size());  // "" may have no bytes at all
    dataSize_ = static_cast<std::uint8_t>(json.size());
    return true;
}

std::string FormatAnalyticsEvent(const AnalyticsEvent& event) {
    const std::time_t t = static_cast<std::time_t>(event.unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line =
        std::string(stamp) + " " + std::string(event.Kind()) + " " + std::to_string(event.level);
    if (event.scene >= 0) line += " scene " + std::to_string(event.scene);
    if (!event.Data().empty()) line += " " + std::string(event.Data());
    return line;
}

std::string EventIdText(const EventId& id) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(id.size() * 2, '0');
    for (std::size_t i = 0; i < id.size(); ++i) {
        // The high half goes first: 0x4f gives '4', then 'f'.
        text[2 * i] = kDigits[id[i] >> 4];
        text[2 * i + 1] = kDigits[id[i] & 15];
    }
    return text;
}

// Accepts just the form EventIdText() writes: the exact length, and letters in lower case, so "4F"
// gives no id.
std::optional<EventId> EventIdFromText(std::string_view text) {
    EventId id{};
    if (text.size() != id.size() * 2) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < id.size(); ++i) {
        const int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        id[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return id;
}

EventId RandomId() {
    EventId id{};
    // The system's own source (the kernel's, a browser's crypto); only where it has none, the
    // library's, which reads the same source where it can.
    if (::getentropy(id.data(), id.size()) == 0) return id;
    std::random_device device;
    // Each call of the device gives 32 bits, so four turns fill the 16 bytes exactly.
    for (std::size_t i = 0; i < id.size(); i += 4) {
        const std::uint32_t bits = device();
        std::memcpy(id.data() + i, &bits, 4);
    }
    return id;
}

std::int64_t WallClockSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace rs
