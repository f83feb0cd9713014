// Every shipped level played by the player bot from the start control to the win, as the headless
// run plays it: the time of logic plus physics per frame (p50 / p99 / p99.9 / worst, the worst
// with what happened in it), and the heap allocations (malloc) of the frames in which the gun
// shoots, a bullet hits a door, a gate button, a block or a finale barrel, a coin is picked up, the
// runner passes a door or takes a gate, and of the frames where none of that happens; the time of
// the level's first frame (the gates fill, the blocks and the finale rows are laid out) and the
// allocations of every frame after it, the start tap and the win included. Each level runs
// with three guns: a new player's (gun 0); the one the autoplay has bought after a hundred levels
// (gun 1: start power 6.5, fire rate 38 and range 11 bought); and a strong one far beyond that (gun 2:
// power 20, rate 100, range 40), which makes the busiest frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "TrackWatch.h"
#include "game/bot/PlayerBot.h"
#include "game/finale/FinalObject.h"
#include "game/finale/FinishManager.h"
#include "game/flow/GameManager.h"
#include "game/track/CollectablePosition.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Services.h"
#include "platform/tween/TweenModule.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

// What a frame did, beyond the doors and gates.
enum Happening { kShot = bench::kEvents, kCoin, kBlockHit, kBarrelHit, kHappenings };
const char* const kHappeningNames[kHappenings] = {"door_hit", "door_pass", "gate_hit",  "gate_pass",
                                                  "shot",     "coin",      "block_hit", "barrel_hit"};

double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

float BlockPower(const std::vector<CollectablePosition*>& blocks) {
    float sum = 0;
    for (const CollectablePosition* b : blocks)
        for (const CollectableLayer& l : b->collectableLayers) sum += l.power;
    return sum;
}

// What the finale's barrels have left (the rows are laid out on the level's first frame).
float BarrelPower(const std::vector<FinalObject*>& barrels) {
    float sum = 0;
    for (const FinalObject* b : barrels) sum += std::max(0.0f, b->power);
    return sum;
}

// The worst frame and what was going on in it.
struct Worst {
    double us = -1, cpuUs = 0, at = 0;
    int steps = 0, shots = 0;
    std::size_t bodies = 0, tweens = 0;
    bool happened[kHappenings] = {};
    std::string Describe() const {
        char line[256];
        std::snprintf(
            line, sizeof line,
            "worst %.0f us (cpu %.0f) at %.2f s: %d physics step(s), %d shot(s), %zu bodies, %zu tweens", us,
            cpuUs, at, steps, shots, bodies, tweens);
        std::string s = line;
        for (int h = 0; h < kHappenings; ++h)
            if (happened[h] && h != kShot) s += std::string(", ") + kHappeningNames[h];
        return s;
    }
};

void BM_ShippedLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int gun = static_cast<int>(state.range(1));
    for (auto _ : state) {
        Log::SetEcho(false);
        Services::InstallInMemory();
        Services::Prefs().SetInt("Level", level);
        Services::Prefs().SetInt("LevelPref", level);
        if (gun == 1) {
            Services::Prefs().SetFloat("StartPower", 6.5f);
            Services::Prefs().SetInt("RateUpgradedAmount", 38);
            Services::Prefs().SetInt("RangeUpgradedAmount", 11);
        } else if (gun == 2) {
            Services::Prefs().SetFloat("StartPower", 20.0f);
            Services::Prefs().SetInt("RateUpgradedAmount", 100);
            Services::Prefs().SetInt("RangeUpgradedAmount", 40);
        }
        Engine engine;
        FillSceneList(engine, AssetPaths::FromEnvironment());
        Input::SetScreenSize({1080, 1920});
        engine.LoadSceneNow(level);
        Scene& scene = *engine.ActiveScene();
        bench::TrackWatch watch(scene);
        const auto blocks = scene.FindObjectsOfType<CollectablePosition>(true);
        PlayerBot bot(engine);
        std::vector<double> times;
        times.reserve(1 << 15);
        bench::FrameTally tallies[kHappenings], quiet;
        Worst worst, start;  // in play (after the first second), and in the level's first second
        double clock = 0, stepClock = 0, wonAt = -1, firstFrameUs = -1;
        long long laterAllocations = 0, mostLaterAllocations = 0;  // every frame after the first
        double mostLaterAt = 0;
        int shots = 0;
        float coins = 0, blockPower = BlockPower(blocks), barrelPower = 0;
        std::vector<FinalObject*> barrels;
        while (clock < 600.0 && (wonAt < 0 || clock < wonAt + 1.0)) {
            const bool tap = bench::FeedBotFinger(bot, clock);
            const long long before = bench::Allocations();
            const double cpu0 = ThreadCpuMicroseconds();
            bench::TraceAllocations(firstFrameUs >= 0);  // the frames after the first (RUNSHOT_ALLOC_TRACE=1)
            const auto t0 = std::chrono::steady_clock::now();
            if (tap) bench::TapStart();  // the start control's tap belongs to the frame it lands in
            engine.Frame(Time::kHeadlessFrame);
            const auto t1 = std::chrono::steady_clock::now();
            bench::TraceAllocations(false);
            const double cpu1 = ThreadCpuMicroseconds();
            const long long made = bench::Allocations() - before;
            if (firstFrameUs < 0) {
                firstFrameUs = std::chrono::duration<double, std::micro>(t1 - t0).count();
            } else {
                laterAllocations += made;
                if (made > mostLaterAllocations) {
                    mostLaterAllocations = made;
                    mostLaterAt = clock + Time::kHeadlessFrame;
                }
            }
            clock += Time::kHeadlessFrame;
            int steps = 0;
            for (stepClock += Time::kHeadlessFrame; stepClock >= 0.02 - 1e-9; stepClock -= 0.02) ++steps;
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            if (clock > 1.0) times.push_back(us);  // percentiles of the frames in play

            bool happened[kHappenings] = {};
            bool doors[bench::kEvents];
            watch.Look(doors);
            for (int e = 0; e < bench::kEvents; ++e) happened[e] = doors[e];
            const ShootingScript* gun = test::TheLevel().gun.get();
            const int nowShots = gun ? gun->firing.shotsFired : 0;
            happened[kShot] = nowShots != shots;
            const float nowCoins = Services::Prefs().GetFloat("Coin");
            happened[kCoin] = nowCoins > coins;
            const float nowBlocks = BlockPower(blocks);
            happened[kBlockHit] = nowBlocks != blockPower;
            if (barrels.empty() && test::TheLevel().finish.get())
                for (Object* o : test::TheLevel().finish->barrels)
                    if (FinalObject* b = o ? o->GetComponent<FinalObject>() : nullptr) barrels.push_back(b);
            const float nowBarrels = BarrelPower(barrels);
            happened[kBarrelHit] = nowBarrels < barrelPower;
            barrelPower = nowBarrels;
            if (const GameManager* gm = test::TheManagerOrNull();
                gm && wonAt < 0 && gm->Phase() == GamePhase::Won)
                wonAt = clock;
            Worst& record = clock <= 1.0 ? start : worst;
            if (us > record.us) {
                record = Worst{us,
                               cpu1 - cpu0,
                               clock,
                               steps,
                               nowShots - shots,
                               scene.Module<PhysicsWorld>().BodyCount(),
                               static_cast<std::size_t>(scene.Module<TweenModule>().RunningCount())};
                std::copy(std::begin(happened), std::end(happened), record.happened);
            }
            shots = nowShots;
            coins = nowCoins;
            blockPower = nowBlocks;
            if (clock <= 1.0) continue;  // the level's start: first frames, pools filling
            bool any = false;
            for (int h = 0; h < kHappenings; ++h)
                if (happened[h]) {
                    tallies[h].Add(made);
                    any = true;
                }
            if (!any) quiet.Add(made);
        }
        bench::TraceAllocations(false);
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double p) { return sorted[static_cast<std::size_t>(p * double(sorted.size() - 1))]; };
        state.counters["frames"] = static_cast<double>(sorted.size());
        state.counters["p50_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["p99.9_us"] = at(0.999);
        state.counters["max_us"] = sorted.back();
        state.counters["worst_play_us"] = worst.us;
        state.counters["worst_start_us"] = start.us;
        state.counters["first_frame_us"] = firstFrameUs;
        state.counters["allocs_after_first_frame"] = static_cast<double>(laterAllocations);
        state.counters["most_allocs_later_frame"] = static_cast<double>(mostLaterAllocations);
        state.counters["most_allocs_later_at_s"] = mostLaterAt;
        state.counters["won"] = wonAt >= 0 ? 1 : 0;
        state.counters["allocs_per_quiet"] =
            quiet.frames ? static_cast<double>(quiet.allocations) / static_cast<double>(quiet.frames) : 0.0;
        state.counters["most_allocs_quiet"] = static_cast<double>(quiet.most);
        for (int h = 0; h < kHappenings; ++h) {
            const bench::FrameTally& t = tallies[h];
            const std::string name = kHappeningNames[h];
            state.counters["frames_" + name] = static_cast<double>(t.frames);
            state.counters["allocs_per_" + name] =
                t.frames ? static_cast<double>(t.allocations) / static_cast<double>(t.frames) : 0.0;
            state.counters["most_allocs_" + name] = static_cast<double>(t.most);
        }
        state.SetLabel("in play " + worst.Describe() + "; first second " + start.Describe());
    }
}
// Levels 1 to 9 (their scene indices), each with the three guns.
BENCHMARK(BM_ShippedLevel)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2}})
    ->ArgNames({"level", "gun"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
