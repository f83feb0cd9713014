// The block zone of the shipped level 1, played with the runner held in line with the block: the
// block under fire throws its parts, they fly, jump and ride the conveyor into the mini game, the
// cases stand up and are shot, and the runner takes them into the gun. Measured frame by frame from
// the block coming into range to the gun holding the cases: frame times, and heap allocations in
// the frames where something happens (a hit on the block, a part landing on the conveyor, a
// collection) and in the others.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "game/bot/PlayerBot.h"
#include "game/flow/GameManager.h"
#include "game/minigame/MiniGameMain.h"
#include "game/minigame/SingleCollectablePiece.h"
#include "game/player/PlayerMovement.h"
#include "game/track/CollectablePosition.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/services/Services.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

constexpr int kLevelOne = 1;  // scene index of level1 in the shipped list

void BM_BlockZoneFrames(benchmark::State& state) {
    for (auto _ : state) {
        Services::InstallInMemory();
        Services::Prefs().SetInt("Level", 1);
        Services::Prefs().SetInt("LevelPref", kLevelOne);
        Log::SetEcho(false);
        Engine engine;
        FillSceneList(engine, AssetPaths::FromEnvironment());
        Input::SetScreenSize({540, 960});
        engine.LoadSceneNow(kLevelOne);
        engine.Frame(Time::kHeadlessFrame);
        test::TheManagerOrNull()->StartGame();
        Scene& scene = *engine.ActiveScene();
        CollectablePosition* block = scene.FindObjectOfType<CollectablePosition>();
        MiniGameMain* mg = scene.FindObjectOfType<MiniGameMain>();
        PlayerMovement* runner = test::TheLevel().runner.get();
        if (!block || !mg || !runner) {
            state.SkipWithError("level 1 has no block, mini game or runner");
            return;
        }
        // The player bot steers (it keeps in line with the block and then with the cases).
        PlayerBot bot(engine);
        double time = 0;
        auto frame = [&] {
            const BotAction a = bot.Act(time, false);
            if (a.pointer != BotAction::Pointer::Idle)
                Input::FeedPointerViewport(a.pointer == BotAction::Pointer::Down, {a.x, 0.3f});
            engine.Frame(Time::kHeadlessFrame);
            time += Time::kHeadlessFrame;
        };
        const float from = block->transform().Position().z - 22.0f;
        for (int i = 0; i < 60 * 60 && runner->transform().Position().z < from; ++i) frame();
        if (runner->transform().Position().z < from) {
            state.SkipWithError(("the runner did not run: z " +
                                 std::to_string(runner->transform().Position().z) + " scene " +
                                 std::to_string(engine.ActiveSceneIndex()))
                                    .c_str());
            return;
        }

        std::vector<double> times;
        times.reserve(60 * 60);
        long long eventAllocs = 0, quietAllocs = 0, eventFrames = 0, quietFrames = 0, worstQuiet = 0;
        // The slowest frame: how far into the zone it came, what it allocated, whether something happened.
        double slowest = 0;
        long long slowestAt = 0, slowestAllocs = 0;
        bool slowestEvent = false;
        std::size_t layers = 0, pieces = 0;
        float power = mg->currentPower;
        int current = block->CurrentLayerNumber();
        std::size_t gunCases = test::TheLevel().gun->cylinders.loaded.size();
        bench::TraceAllocations(true);
        while (test::TheLevel().gun->cylinders.loaded.size() == gunCases || !mg->Entered()) {
            const long long a0 = bench::Allocations();
            const auto t0 = std::chrono::steady_clock::now();
            frame();
            const auto t1 = std::chrono::steady_clock::now();
            const long long allocs = bench::Allocations() - a0;
            times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            // Something happened: a hit (the label changed), a collection, a layer, the entry.
            float sum = 0;
            for (const CollectableLayer& l : block->collectableLayers) sum += l.power;
            std::size_t landed = 0;
            for (const CollectableLayer& l : block->collectableLayers)
                for (const Object* part : l.layerParts)
                    landed += part->GetComponent<SingleCollectablePiece>() ? 1 : 0;
            const bool event = sum != static_cast<float>(layers) || mg->currentPower != power ||
                               block->CurrentLayerNumber() != current || mg->Entered() || landed != pieces;
            pieces = landed;
            layers = static_cast<std::size_t>(sum);
            power = mg->currentPower;
            current = block->CurrentLayerNumber();
            (event ? eventAllocs : quietAllocs) += allocs;
            (event ? eventFrames : quietFrames) += 1;
            if (!event) worstQuiet = std::max(worstQuiet, allocs);
            if (times.back() > slowest) {
                slowest = times.back();
                slowestAt = static_cast<long long>(times.size()) - 1;
                slowestAllocs = allocs;
                slowestEvent = event;
            }
            if (times.size() > 60 * 60) break;  // a minute: something is wrong
        }
        std::sort(times.begin(), times.end());
        auto pct = [&](double p) { return times[static_cast<std::size_t>(p * double(times.size() - 1))]; };
        state.counters["frames"] = double(times.size());
        state.counters["p50_us"] = pct(0.5);
        state.counters["p99_us"] = pct(0.99);
        state.counters["max_us"] = times.back();
        state.counters["max_frame_index"] = double(slowestAt);
        state.counters["max_frame_allocs"] = double(slowestAllocs);
        state.counters["max_frame_event"] = slowestEvent ? 1 : 0;
        state.counters["event_frames"] = double(eventFrames);
        state.counters["allocs_per_event_frame"] =
            eventFrames ? double(eventAllocs) / double(eventFrames) : 0;
        state.counters["allocs_per_quiet_frame"] =
            quietFrames ? double(quietAllocs) / double(quietFrames) : 0;
        state.counters["worst_quiet_frame_allocs"] = double(worstQuiet);
        state.counters["mini_game_power"] = mg->currentPower;
        state.counters["gun_cylinders"] = double(test::TheLevel().gun->cylinders.loaded.size());
    }
}
BENCHMARK(BM_BlockZoneFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
