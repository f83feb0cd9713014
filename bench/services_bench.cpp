// Stored progress: the cost of one durable write and of one read, on this machine's disk.
// Run with --benchmark_repetitions=9 for medians; each write is a separate committed transaction.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/SqlitePrefsStore.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

void WriteDurable(benchmark::State& state, Durability durability) {
    test::TempFolder dir;
    auto store = SqlitePrefsStore::OpenIn(dir.path(), durability);
    if (!store->Durable()) {
        state.SkipWithError("the store could not open its file");
        return;
    }
    float coins = 0.0f;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store->SetFloat("Coin", coins += 1.0f);  // a changed value: every call commits
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // Per-call spread, including the periodic WAL checkpoints.
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["max_us"] = micros.back();
    }
    state.SetLabel(durability == Durability::PowerLoss ? "WAL synchronous=FULL" : "WAL synchronous=NORMAL");
}

void BM_PrefsWriteProcessCrashSafe(benchmark::State& state) {
    WriteDurable(state, Durability::ProcessCrash);
}
void BM_PrefsWritePowerLossSafe(benchmark::State& state) {
    WriteDurable(state, Durability::PowerLoss);
}

void BM_PrefsRead(benchmark::State& state) {
    test::TempFolder dir;
    auto store = SqlitePrefsStore::OpenIn(dir.path());
    for (int i = 0; i < 200; ++i) store->SetInt("Upgrade" + std::to_string(i) + "Level", i);
    store->SetFloat("Coin", 125.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetFloat("Coin"));
        benchmark::DoNotOptimize(store->GetInt("Upgrade150Level"));
    }
    state.SetItemsProcessed(2 * state.iterations());
}

BENCHMARK(BM_PrefsWriteProcessCrashSafe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefsWritePowerLossSafe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefsRead);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
