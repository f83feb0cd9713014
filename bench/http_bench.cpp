// What the remote services cost the frame thread: reporting an event (stored off the thread, and
// delivered by another), a scene load and the frames of a running level with remote tuning
// installed, each against an endpoint on 127.0.0.1 that never answers (and, for events, one that
// is down), beside the same without the network. Per-call times, and the heap allocations
// (malloc) of the frame thread itself.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <optional>
#include <thread>

#include "AllocationCounter.h"
#include "Percentiles.h"
#include "game/flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/services/MemoryTuningConfig.h"
#include "platform/services/RemoteTuningConfig.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteAnalytics.h"
#include "services/TempFolder.h"
#include "services/TestHttpServer.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

using std::chrono::milliseconds;

enum class Endpoint { None, NeverAnswers, Down };

const char* Label(Endpoint e) {
    return e == Endpoint::None ? "no network" : e == Endpoint::NeverAnswers ? "never answers" : "down";
}

// A server that takes every request and never answers it (until the benchmark ends).
struct SilentServer {
    SilentServer() { server.Hold(); }
    test::TestHttpServer server{[](const httplib::Request&, httplib::Response& res) { res.status = 200; }};
};

HttpUrl DownUrl() {
    std::string error;
    return *HttpUrl::Parse("http://127.0.0.1:" + std::to_string(test::TestHttpServer::UnusedPort()) + "/",
                           error);
}

// Times the calling thread gave up the processor to wait (a lock, the disk); being preempted by
// another thread or process does not count.
long long VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}
// Times it was preempted (another thread or process took the processor).
long long InvoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

double Micros(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// One LevelStarted / LevelCompleted as the game manager calls it: what returns to the frame.
// `apart`: the time between two reports (none: as fast as they come, to crowd the writer thread;
// in play they are seconds apart).
void BM_ReportEvent(benchmark::State& state, Endpoint endpoint, milliseconds apart) {
    test::TempFolder dir;
    std::optional<SilentServer> silent;
    if (endpoint == Endpoint::NeverAnswers) silent.emplace();
    std::optional<SqliteAnalytics> events(std::in_place, ProgressDatabase::OpenIn(dir.path()));
    if (endpoint != Endpoint::None) {
        AnalyticsDelivery::Options options;
        options.quitWait = milliseconds(100);
        events->StartDelivery(silent ? silent->server.Address("/events") : DownUrl(), options);
    }
    if (silent) {  // a first event goes out (a batch let go at once), and is never answered
        events->LevelStarted(0);
        events->SendNow();
        if (!silent->server.WaitForRequests(1)) {
            state.SkipWithError("the endpoint got no request");
            return;
        }
    }
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int level = 0;
    long long waited = 0, preempted = 0, allocations = 0;
    for (auto _ : state) {
        if (apart.count()) {
            state.PauseTiming();
            std::this_thread::sleep_for(apart);
            state.ResumeTiming();
        }
        const long long switchesBefore = VoluntarySwitches(), preemptedBefore = InvoluntarySwitches();
        const long long allocationsBefore = bench::ThreadAllocations();
        bench::TraceAllocations(true);
        const auto start = std::chrono::steady_clock::now();
        if (++level % 2)
            events->LevelStarted(level);
        else
            events->LevelCompleted(level);
        const auto end = std::chrono::steady_clock::now();
        bench::TraceAllocations(false);
        allocations += bench::ThreadAllocations() - allocationsBefore;
        micros.push_back(Micros(end - start));
        waited += VoluntarySwitches() != switchesBefore;
        preempted += InvoluntarySwitches() != preemptedBefore;
    }
    state.counters["reports_preempted"] = static_cast<double>(preempted);
    state.counters["frame_thread_allocs_per_event"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["reports_that_waited"] = static_cast<double>(waited);
    bench::Percentiles(state, micros);
    state.SetLabel(Label(endpoint));
    events.reset();  // inside the benchmark's scope: the writer stores the rest, delivery gives up
}

// The shipped scene list, with remote tuning (or tuning in memory) installed as the game does.
class ShippedLevel {
  public:
    explicit ShippedLevel(Endpoint endpoint) {
        if (endpoint == Endpoint::NeverAnswers) {
            silent_.emplace();
            RemoteTuningConfig::Options options;
            options.timeout = milliseconds(60000);
            auto remote = std::make_unique<RemoteTuningConfig>(silent_->server.Address("/tuning"), nullptr,
                                                               dir_ / "tuning-cache.json", options);
            Services::Install(nullptr, std::move(remote), nullptr, nullptr);
            silent_->server.WaitForRequests(1);
        } else {
            Services::Install(nullptr, std::make_unique<MemoryTuningConfig>(), nullptr, nullptr);
        }
        FillSceneList(engine, AssetPaths::FromEnvironment());
        Services::FollowSceneLoads(engine);
    }
    ~ShippedLevel() {
        engine.ClearScenes();
        Services::InstallInMemory();
    }
    bool Load() { return engine.SceneCount() > 1 && engine.LoadSceneNow(1); }

    test::TempFolder dir_;
    std::optional<SilentServer> silent_;
    Engine engine;
};

void BM_SceneLoad(benchmark::State& state, Endpoint endpoint) {
    Log::Clear();
    ShippedLevel level(endpoint);
    std::vector<double> micros;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::ThreadAllocations();
        const auto start = std::chrono::steady_clock::now();
        if (!level.Load()) {
            state.SkipWithError("the first level did not load");
            return;
        }
        micros.push_back(Micros(std::chrono::steady_clock::now() - start));
        allocations += bench::ThreadAllocations() - before;
    }
    state.counters["frame_thread_allocs_per_load"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    bench::Percentiles(state, micros);
    state.SetLabel(Label(endpoint));
}

// Frames of the first level, running, while the tuning request is out.
void BM_RunningFrame(benchmark::State& state, Endpoint endpoint) {
    ShippedLevel level(endpoint);
    if (!level.Load() || !test::TheManagerOrNull()) {
        state.SkipWithError("the first level did not load");
        return;
    }
    test::TheManagerOrNull()->StartGame();
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    long long waited = 0;
    for (auto _ : state) {
        const long long switchesBefore = VoluntarySwitches();
        const auto start = std::chrono::steady_clock::now();
        level.engine.Frame(Time::kHeadlessFrame);
        micros.push_back(Micros(std::chrono::steady_clock::now() - start));
        waited += VoluntarySwitches() != switchesBefore;
    }
    state.counters["frames_that_waited"] = static_cast<double>(waited);
    bench::Percentiles(state, micros);
    state.SetLabel(Label(endpoint));
}

BENCHMARK_CAPTURE(BM_ReportEvent, NoDelivery, Endpoint::None, milliseconds(0))
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReportEvent, EndpointNeverAnswers, Endpoint::NeverAnswers, milliseconds(0))
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReportEvent, EndpointDown, Endpoint::Down, milliseconds(0))
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReportEvent, NoDeliveryApart, Endpoint::None, milliseconds(5))
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReportEvent, EndpointNeverAnswersApart, Endpoint::NeverAnswers, milliseconds(5))
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReportEvent, EndpointDownApart, Endpoint::Down, milliseconds(5))
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneLoad, TuningInMemory, Endpoint::None)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, TuningServiceNeverAnswers, Endpoint::NeverAnswers)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunningFrame, TuningInMemory, Endpoint::None)
    ->Iterations(3600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunningFrame, TuningServiceNeverAnswers, Endpoint::NeverAnswers)
    ->Iterations(3600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
