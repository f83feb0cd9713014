#pragma once
// Sane ranges of tuning numbers, by key. A value from the service of the right type but outside
// its key's range (a speed of 0 or 3e38) is clamped into it, with one log line per key, so no
// behaviour divides by zero or runs to infinity. The game registers its table once at start-up;
// keys without a range are used as they come.
#include <optional>
#include <string>
#include <string_view>

namespace rs {

struct TuningRange {
    double lowest = 0;
    double highest = 0;
};

class TuningRanges {
  public:
    static void Set(std::string_view key, TuningRange range);
    static std::optional<TuningRange> Find(std::string_view key);
};

}  // namespace rs
