#pragma once
// The diagnostic log. Lines are kept in a fixed ring (no heap use per line) so tests can read
// them, and echoed to stderr by level: warnings always, the log's lines with -v, the play-by-play
// debug lines with -vv as well. Safe to call from any thread; a line is written whole.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

class Log {
  public:
    static constexpr std::size_t kCapacity = 8192;
    static constexpr std::size_t kLineLength = 240;

    static void Info(std::string_view line);
    // printf-style; the line is formatted into the ring without allocating.
    static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // A line the player must see (progress that cannot be saved, a store moved aside, a level
    // that does not load): kept like any line and always written to stderr, whole however long it
    // is (the ring keeps its first kLineLength bytes).
    static void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The play-by-play a programmer follows (a cylinder's turn, a ring's layout): kept like any
    // line, echoed only at the debug level (-vv).
    static void Debug(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // 0: warnings only; 1 (-v): and the log's lines; 2 (-vv): and the debug lines.
    static void SetVerbosity(int level);
    static int Verbosity();
    static void SetEcho(bool toStderr) { SetVerbosity(toStderr ? 1 : 0); }
    static void Clear();
    // Lines kept so far, oldest first (at most kCapacity).
    static std::vector<std::string> Lines();
    static std::size_t Count();
    static bool Contains(std::string_view fragment);
    static std::size_t CountContaining(std::string_view fragment);
    static std::string Last();
};

}  // namespace rs
