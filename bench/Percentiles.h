#pragma once
// Per-call times of a benchmark as counters: median, p99, p99.9 and the slowest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace rs::bench {

inline void Percentiles(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    auto at = [&](double q) {
        return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p99.9_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
}

}  // namespace rs::bench
