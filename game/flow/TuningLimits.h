#pragma once
// The sane range of each remote tuning number the game reads: a value of the right type but
// absurd (a "Speed" of 0 or 3e38, a "StartFireRate" of 0) is clamped into it by the tuning client,
// so positions and timings stay finite. The one table of them; registered at start-up.
#include <string_view>

#include "platform/services/TuningRanges.h"

namespace rs {

struct TuningLimit {
    std::string_view key;
    TuningRange range;
};

struct TuningLimits {
    static const TuningLimit kTable[];
    static const std::size_t kCount;
};

}  // namespace rs
