#pragma once
#include <array>
#include <cmath>

namespace rs {

// The x of each column of the finale's rows, laid out by the row builder. Once the finale begins
// the runner stands in the column nearest where it is steered, never between two: a runner whose
// body touched one barrel while its bullets passed beside it would stop at the first row.
struct FinaleColumns {
    static constexpr int kMost = 8;
    std::array<float, kMost> x{};
    int count = 0;

    void Clear() { count = 0; }
    // A column at `at`; more than kMost are not kept.
    void Add(float at) {
        if (count < kMost) x[static_cast<std::size_t>(count++)] = at;
    }
    // The column nearest `at` (the first of two as near), or `at` itself while there are none.
    float Nearest(float at) const {
        float best = at, bestDistance = INFINITY;
        for (int i = 0; i < count; ++i) {
            const float d = std::fabs(x[static_cast<std::size_t>(i)] - at);
            if (d < bestDistance) {
                bestDistance = d;
                best = x[static_cast<std::size_t>(i)];
            }
        }
        return best;
    }
};

}  // namespace rs
