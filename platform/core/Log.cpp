/*
 * Stores log lines in one shared ring of fixed-size slots, where a new line overwrites the oldest
 * once the ring is full. Each writer takes the next slot, fills it with terminated text cut to
 * fit, and may then print it. The reading calls see only the lines still in the ring.
 */
#include "platform/core/Log.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace rs {
namespace {

struct Ring {
    std::array<std::array<char, Log::kLineLength>, Log::kCapacity> lines{};
    std::size_t next = 0;
    std::size_t count = 0;
    bool echo = false;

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

Ring& TheRing() {
    static Ring ring;
    return ring;
}

void Emit(const char* slot) {
    if (TheRing().echo) std::fprintf(stderr, "%s\n", slot);
}

}  // namespace

void Log::Info(std::string_view line) {
    char* slot = TheRing().Take();
    // One byte is kept for the terminator, so at most 239 characters are stored.
    const std::size_t n = line.size() < kLineLength - 1 ? line.size() : kLineLength - 1;
    std::memcpy(slot, line.data(), n);
    slot[n] = '\0';
    Emit(slot);
}

void Log::Printf(const char* format, ...) {
    char* slot = TheRing().Take();
    va_list args;
    va_start(args, format);
    std::vsnprintf(slot, kLineLength, format, args);
    va_end(args);
    Emit(slot);
}

void Log::Warn(const char* format, ...) {
    char* slot = TheRing().Take();
    va_list args;
    va_start(args, format);
    std::vsnprintf(slot, kLineLength, format, args);
    va_end(args);
    // Printed directly rather than through Emit, which would print the line twice with echo on.
    std::fprintf(stderr, "%s\n", slot);
}

void Log::SetEcho(bool toStderr) {
    TheRing().echo = toStderr;
}

// Only the positions are reset; the echo setting stays.
void Log::Clear() {
    TheRing().count = 0;
    TheRing().next = 0;
}

std::vector<std::string> Log::Lines() {
    std::vector<std::string> out;
    const Ring& r = TheRing();
    out.reserve(r.count);
    for (std::size_t i = 0; i < r.count; ++i) out.emplace_back(r.At(i));
    return out;
}

std::size_t Log::Count() {
    return TheRing().count;
}

bool Log::Contains(std::string_view fragment) {
    return CountContaining(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
std::size_t Log::CountContaining(std::string_view fragment) {
    const Ring& r = TheRing();
    std::size_t n = 0;
    for (std::size_t i = 0; i < r.count; ++i) {
        if (std::string_view(r.At(i)).find(fragment) != std::string_view::npos) ++n;
    }
    return n;
}

std::string Log::Last() {
    const Ring& r = TheRing();
    // An empty result can mean an empty ring or an empty last line.
    return r.count ? std::string(r.At(r.count - 1)) : std::string();
}

}  // namespace rs
