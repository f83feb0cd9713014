// Stored progress: what one write costs the frame thread, on a quiet disk and on a busy one (another
// process writing and flushing to the same disk in a loop), and what the off-thread flush costs.
// Each write is a separate committed transaction. Run with --benchmark_repetitions=5 for spread.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "AllocationCounter.h"
#include "Percentiles.h"
#include "platform/core/Log.h"
#include "platform/services/SqlitePrefsStore.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

// Another process that keeps the disk busy: 256 KB written and flushed to the disk, over and over.
class BusyDisk {
  public:
    explicit BusyDisk(const std::filesystem::path& file) {
        pid_ = fork();
        if (pid_ != 0) return;
        std::vector<char> block(256 << 10, 'x');
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int i = 0;; ++i) {
            if (i % 64 == 0) (void)::lseek(fd, 0, SEEK_SET);
            if (::write(fd, block.data(), block.size()) < 0) _exit(1);
            ::fsync(fd);
        }
    }
    ~BusyDisk() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
};

void FrameThreadWrite(benchmark::State& state, bool busyDisk) {
    test::TempFolder dir;
    auto store = SqlitePrefsStore::OpenIn(dir.path());
    if (!store->Durable()) {
        state.SkipWithError("the store could not open its file");
        return;
    }
    std::optional<BusyDisk> busy;
    if (busyDisk) busy.emplace(dir / "busy.bin");
    float coins = 0.0f;
    int level = 0;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    const long long allocationsBefore = bench::Allocations();
    long long writes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store->SetFloat("Coin", coins += 1.0f);  // a changed value: every call commits
        if (++writes % 50 == 0) {
            store->SetInt("Level", ++level);
            store->Sync();  // a level boundary: the flush starts on the syncing thread
        }
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.counters["allocs_per_write"] =
        static_cast<double>(bench::Allocations() - allocationsBefore) / static_cast<double>(writes);
    bench::Percentiles(state, micros);
    state.SetLabel(busyDisk ? "disk busy" : "disk quiet");
}

void BM_PrefsWriteQuietDisk(benchmark::State& state) {
    FrameThreadWrite(state, false);
}
void BM_PrefsWriteBusyDisk(benchmark::State& state) {
    FrameThreadWrite(state, true);
}

// The flush itself, waited for (as on quit); the frame thread never runs this.
void BM_PrefsSyncWaited(benchmark::State& state) {
    test::TempFolder dir;
    auto store = SqlitePrefsStore::OpenIn(dir.path());
    float coins = 0.0f;
    for (auto _ : state) {
        store->SetFloat("Coin", coins += 1.0f);
        store->SyncNow();
    }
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

BENCHMARK(BM_PrefsWriteQuietDisk)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PrefsWriteBusyDisk)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PrefsSyncWaited)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefsRead);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
