#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace rs {
namespace {

struct Ring {
    std::array<std::array<char, Log::kLineLength>, Log::kCapacity> lines{};
    std::size_t next = 0;
    std::size_t count = 0;

    // The slot still holds its former text and already counts as a line, so the caller must fill
    // it at once.
    char* Take() {
        char* slot = lines[next].data();
        next = (next + 1) % Log::kCapacity;
        if (count < Log::kCapacity) ++count;
        return slot;
    }
    const char* At(std::size_t i) const {  // i from oldest
        // Adding kCapacity keeps the unsigned subtraction from going below zero. With next 5 and
        // count 5 the oldest line is slot 0; in a full ring with next 5 it is slot 5.
        const std::size_t first = (next + Log::kCapacity - count) % Log::kCapacity;
        return lines[(first + i) % Log::kCapacity].data();
    }
};

// The ring and stderr are shared by every thread that logs: one lock keeps each line whole and
// the ring's order the order of the echo.
std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}
Ring& TheRing() {
    static Ring ring;
    return ring;
}
std::atomic<int>& Level() {
    static std::atomic<int> level{0};
    return level;
}

// A line of any level: into the ring, and to stderr when its level is shown.
void Keep(const char* line, int level) {
    const std::lock_guard<std::mutex> lock(Lock());
    std::memcpy(TheRing().Take(), line, Log::kLineLength);
    if (level <= Level().load(std::memory_order_relaxed)) std::fprintf(stderr, "%s\n", line);
}

// A line longer than the ring's: the ring keeps its start, stderr gets all of it.
void KeepWhole(const char* text, int level) {
    const std::lock_guard<std::mutex> lock(Lock());
    char* slot = TheRing().Take();
    const std::size_t kept = std::min(std::strlen(text), Log::kLineLength - 1);
    std::memcpy(slot, text, kept);
    slot[kept] = '\0';
    if (level <= Level().load(std::memory_order_relaxed)) std::fprintf(stderr, "%s\n", text);
}

void KeepFormatted(int level, const char* format, va_list args) {
    std::array<char, Log::kLineLength> line{};  // formatted outside the lock, on the caller's stack
    std::vsnprintf(line.data(), line.size(), format, args);
    Keep(line.data(), level);
}

constexpr int kWarning = 0, kInfo = 1, kDebug = 2;

}  // namespace

void Log::Info(std::string_view text) {
    std::array<char, kLineLength> line{};
    const std::size_t n = text.size() < kLineLength - 1 ? text.size() : kLineLength - 1;
    std::memcpy(line.data(), text.data(), n);
    Keep(line.data(), kInfo);
}

void Log::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    KeepFormatted(kInfo, format, args);
    va_end(args);
}

void Log::Warn(const char* format, ...) {
    // The player reads the whole line, however long: a long path must not hide the reason.
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    std::array<char, 1024> line{};
    const int n = std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    std::vector<char> longLine;
    const char* text = line.data();
    if (n >= static_cast<int>(line.size())) {
        longLine.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(longLine.data(), longLine.size(), format, again);
        text = longLine.data();
    }
    va_end(again);
    KeepWhole(text, kWarning);
}

void Log::Debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    KeepFormatted(kDebug, format, args);
    va_end(args);
}

void Log::SetVerbosity(int level) {
    Level().store(level, std::memory_order_relaxed);
}

int Log::Verbosity() {
    return Level().load(std::memory_order_relaxed);
}

void Log::Clear() {
    const std::lock_guard<std::mutex> lock(Lock());
    TheRing().count = 0;
    TheRing().next = 0;
}

std::vector<std::string> Log::Lines() {
    const std::lock_guard<std::mutex> lock(Lock());
    std::vector<std::string> out;
    const Ring& r = TheRing();
    out.reserve(r.count);
    for (std::size_t i = 0; i < r.count; ++i) out.emplace_back(r.At(i));
    return out;
}

std::size_t Log::Count() {
    const std::lock_guard<std::mutex> lock(Lock());
    return TheRing().count;
}

bool Log::Contains(std::string_view fragment) {
    return CountContaining(fragment) > 0;
}

std::size_t Log::CountContaining(std::string_view fragment) {
    const std::lock_guard<std::mutex> lock(Lock());
    const Ring& r = TheRing();
    std::size_t n = 0;
    for (std::size_t i = 0; i < r.count; ++i) {
        if (std::string_view(r.At(i)).find(fragment) != std::string_view::npos) ++n;
    }
    return n;
}

std::string Log::Last() {
    const std::lock_guard<std::mutex> lock(Lock());
    const Ring& r = TheRing();
    return r.count ? std::string(r.At(r.count - 1)) : std::string();
}

}  // namespace rs
