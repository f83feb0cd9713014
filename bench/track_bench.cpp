// A shipped level with doors and gates played by the player bot from start to win, as the headless
// run plays it: the time of a frame, and the heap allocations (malloc) of the frames in which a
// bullet hits a door or a gate button or the runner takes one, and of all the other frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "game/bot/PlayerBot.h"
#include "game/flow/GameManager.h"
#include "game/track/DesicionGate.h"
#include "game/track/SingleDoorScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/SceneList.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

// Level 4: a spread door beside a rate door, a gate, a locked power door beside a range door, and
// a second gate.
constexpr int kLevel = 4;

// What happened to the doors and gates in a frame: a bullet hit a door or a gate button, the runner
// passed a door or took a gate (a gate's bars also drain between hits, which is none of these).
enum Event { kDoorHit, kDoorPass, kGateHit, kGatePass, kEvents };
const char* const kEventNames[kEvents] = {"door_hit", "door_pass", "gate_hit", "gate_pass"};

struct TrackWatch {
    std::vector<SingleDoorScript*> doors;
    std::vector<DesicionGate*> gates;
    std::vector<float> amounts, counts, powers;
    std::vector<int> locks;
    std::vector<bool> passed, got;

    explicit TrackWatch(Scene& scene)
        : doors(scene.FindObjectsOfType<SingleDoorScript>(true)),
          gates(scene.FindObjectsOfType<DesicionGate>(true)) {
        amounts.resize(doors.size());
        locks.resize(doors.size());
        passed.resize(doors.size());
        counts.resize(gates.size());
        powers.resize(gates.size());
        got.resize(gates.size());
        bool events[kEvents];
        Look(events);
    }
    // What happened since the last look.
    void Look(bool (&events)[kEvents]) {
        for (bool& e : events) e = false;
        for (std::size_t i = 0; i < doors.size(); ++i) {
            const SingleDoorScript& d = *doors[i];
            events[kDoorHit] |= d.amount != amounts[i] || d.lockPower != locks[i];
            events[kDoorPass] |= d.Passed() != passed[i];
            amounts[i] = d.amount;
            locks[i] = d.lockPower;
            passed[i] = d.Passed();
        }
        for (std::size_t i = 0; i < gates.size(); ++i) {
            const DesicionGate& g = *gates[i];
            events[kGateHit] |= g._currentCountPower > counts[i] || g._currentPowerPower > powers[i];
            events[kGatePass] |= g.got != got[i];
            counts[i] = g._currentCountPower;
            powers[i] = g._currentPowerPower;
            got[i] = g.got;
        }
    }
    int Taken() const {
        int n = 0;
        for (const SingleDoorScript* d : doors) n += d->Passed() && !d->locked ? 1 : 0;
        for (const DesicionGate* g : gates) n += g->got ? 1 : 0;
        return n;
    }
};

struct Tally {
    long long frames = 0, allocations = 0, most = 0;
    void Add(long long made) {
        ++frames;
        allocations += made;
        most = std::max(most, made);
    }
};

void BM_LevelWithDoorsAndGatesPlayedByTheBot(benchmark::State& state) {
    Log::SetEcho(false);
    Services::InstallInMemory();
    Services::Prefs().SetInt("Level", kLevel);
    Services::Prefs().SetInt("LevelPref", kLevel);
    Engine engine;
    FillSceneList(engine, AssetPaths::FromEnvironment());
    Input::SetScreenSize({1080, 1920});
    engine.LoadSceneNow(kLevel);
    TrackWatch watch(*engine.ActiveScene());
    PlayerBot bot(engine);
    std::vector<double> times;
    times.reserve(1 << 16);
    Tally tallies[kEvents], others;
    double clock = 0;
    for (auto _ : state) {
        const BotAction a = bot.Act(clock, false);
        if (a.pointer != BotAction::Pointer::Idle)
            Input::FeedPointerViewport(a.pointer == BotAction::Pointer::Down, {a.x, 0.3f});
        if (a.tap)
            if (GameManager* gm = GameManager::instance) gm->StartGame();
        const long long before = bench::Allocations();
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(Time::kHeadlessFrame);
        const auto t1 = std::chrono::steady_clock::now();
        const long long made = bench::Allocations() - before;
        clock += Time::kHeadlessFrame;
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bool events[kEvents];
        watch.Look(events);
        if (clock <= 1.0) continue;  // the level's start: the gates fill up on their first frame
        bool any = false;
        for (int e = 0; e < kEvents; ++e)
            if (events[e]) {
                tallies[e].Add(made);
                any = true;
            }
        if (!any) others.Add(made);
    }
    std::sort(times.begin(), times.end());
    auto percentile = [&](double p) { return times[static_cast<std::size_t>(p * double(times.size() - 1))]; };
    state.counters["p50_frame_us"] = percentile(0.5);
    state.counters["p99_frame_us"] = percentile(0.99);
    auto report = [&state](const std::string& name, const Tally& t) {
        state.counters["frames_" + name] = static_cast<double>(t.frames);
        state.counters["allocs_per_" + name] =
            t.frames ? static_cast<double>(t.allocations) / static_cast<double>(t.frames) : 0.0;
        state.counters["most_allocs_" + name] = static_cast<double>(t.most);
    };
    for (int e = 0; e < kEvents; ++e) report(kEventNames[e], tallies[e]);
    report("other", others);
    state.counters["doors_and_gates_taken"] = watch.Taken();
    state.counters["won"] = GameManager::instance && GameManager::instance->Phase() == GamePhase::Won ? 1 : 0;
}
// About 75 s of play and the win.
BENCHMARK(BM_LevelWithDoorsAndGatesPlayedByTheBot)->Unit(benchmark::kMicrosecond)->Iterations(4800);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
