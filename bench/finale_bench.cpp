// The finale of a shipped level (level 2) as the game plays it: the runner with six cylinders of
// power 6 runs in the left lane from 25 m before the finish line through the collectables into the barrel
// rows, until a barrel stops it. Game logic plus physics per frame, and the heap allocations (malloc) of the
// frames in which bullets hit barrels, barrels break, shots hit collectables and the runner takes a prize.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "AllocationCounter.h"
#include "game/finale/FinalCollectable.h"
#include "game/finale/FinalObject.h"
#include "game/finale/FinishManager.h"
#include "game/flow/GameManager.h"
#include "game/level/ObjectPooler.h"
#include "game/player/PlayerMovement.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneLoader.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Services.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

constexpr const char* kLevel = "level2";
// A fixed z that does not come from the level file, so it must agree with the finish line of
// kLevel. The run starts 25 m before it, at z = 183.
constexpr float kFinishLine = 208.0f;

// Holds a prepared level together with plain pointers into its scene. The engine owns what they
// point to, so the lists are valid only while that scene stays loaded.
struct FinaleRun {
    Engine engine;
    std::vector<FinalObject*> barrels;
    std::vector<FinalCollectable*> collectables;

    FinaleRun() {
        Services::InstallInMemory();
        Log::Clear();
        // The same index as the scene loaded below: "boot" takes index 0, so kLevel is scene 1.
        Services::Prefs().SetInt("LevelPref", 1);
        Services::Prefs().SetFloat("StartPower", 6);
        Services::Prefs().SetFloat("IncomeMultiplier", 1);
        const AssetPaths paths = AssetPaths::FromEnvironment();
        engine.AddScene({"boot", [](Scene&) { return true; }});
        // The paths are captured by copy, because the engine keeps this loader beyond the
        // constructor's local variable.
        engine.AddScene({kLevel, [paths](Scene& s) {
                             const LoadResult r = LoadSceneFile(paths.SceneFile(kLevel), s, paths);
                             return r.ok;
                         }});
        engine.LoadSceneNow(1);
        for (int i = 0; i < 5; ++i) {  // five more cylinders of six bullets, one a frame
            Input::FeedKey('G');
            engine.Frame(Time::kHeadlessFrame);
        }
        engine.Frame(Time::kHeadlessFrame);
        for (int i = 0; i < 120; ++i) engine.Frame(Time::kHeadlessFrame);  // the cylinders settle
        // Every pooled effect plays once first: a particle system's first play sizes its buffers.
        for (const Pool& pool : test::TheLevel().pool->pools)
            for (int i = 0; i < pool.poolSize; ++i)
                if (Object* o = test::TheLevel().pool->SpawnFromPool(pool.tag, {0, -50, 0}, IdentityQuat()))
                    ParticleSystem::PlayAll(*o);
        // Two seconds at 60 frames a second, so the effects started above play in the warm-up and
        // not in the measured frames.
        for (int i = 0; i < 120; ++i) engine.Frame(Time::kHeadlessFrame);
        // Sets the power on the bullets themselves, so it has to come after the loading: a
        // cylinder added later would keep its own power.
        for (auto* c : test::TheLevel().gun->cylinders.loaded)
            for (Object* b : c->bulletsInside) b->GetComponent<BulletScript>()->bulletPower = 6;
        test::TheManagerOrNull()->StartGame();
        // No frame runs between the start and this move, so the first measured frame already
        // begins at z = 183.
        test::TheLevel().runner->transform().SetPosition({-1.6f, 0, kFinishLine - 25.0f});
        for (Object* o : test::TheLevel().finish->barrels) barrels.push_back(o->GetComponent<FinalObject>());
        collectables = engine.ActiveScene()->FindObjectsOfType<FinalCollectable>();
    }
    // Each barrel counts for no less than zero. One going from 2 to -4 lowers the sum by 2, and
    // further hits on it change nothing. The benchmark takes a fall between two frames as a hit.
    float BarrelPower() const {
        float sum = 0;
        for (const FinalObject* b : barrels) sum += std::max(0.0f, b->power);
        return sum;
    }
    int Broken() const {
        int n = 0;
        for (const FinalObject* b : barrels) n += b->Broken() ? 1 : 0;
        return n;
    }
    float CollectablePower() const {
        float sum = 0;
        for (const FinalCollectable* c : collectables) sum += std::max(0.0f, c->power);
        return sum;
    }
};

// All iterations share one run and each advances it by one frame, so the set-up is not timed and
// later iterations depend on earlier ones.
void BM_FinaleOfAShippedLevel(benchmark::State& state) {
    FinaleRun run;
    struct Kind {
        const char* name;
        long long frames = 0, allocations = 0, most = 0;
        void Add(long long made) {
            ++frames;
            allocations += made;
            most = std::max(most, made);
        }
    };
    Kind hit{"barrel_hit"}, broke{"barrel_break"}, gem{"collectable_hit"}, prize{"prize"};
    long long frames = 0, allocations = 0, running = 0;
    for (auto _ : state) {
        // The values to compare with are read before the allocation count, so anything these reads
        // allocate is not charged to the frame.
        const float barrelPower = run.BarrelPower(), gemPower = run.CollectablePower();
        const int broken = run.Broken();
        const float coins = Services::Prefs().GetFloat("Coin");
        const long long before = bench::Allocations();
        bench::TraceAllocations(test::TheLevel().Running());
        run.engine.Frame(Time::kHeadlessFrame);
        bench::TraceAllocations(false);
        const long long made = bench::Allocations() - before;
        // Checked after the frame, so the frame that ends the run is left out of the tallies too.
        // Skipped frames still count in the benchmark's reported time.
        if (!test::TheLevel().Running()) continue;
        ++frames;
        allocations += made;
        // The four tests are independent: a frame that both hits and breaks a barrel adds its
        // whole allocation count to both kinds, so the kinds can add up to more than the total.
        if (run.BarrelPower() < barrelPower) hit.Add(made);
        if (run.Broken() > broken) broke.Add(made);
        if (run.CollectablePower() < gemPower) gem.Add(made);
        if (Services::Prefs().GetFloat("Coin") > coins) prize.Add(made);
        running = frames;
    }
    for (const Kind* k : {&hit, &broke, &gem, &prize}) {
        state.counters[std::string("frames_with_") + k->name] = static_cast<double>(k->frames);
        // A kind that never occurred reports 0 instead of dividing by zero.
        state.counters[std::string("allocs_per_") + k->name + "_frame"] =
            k->frames ? static_cast<double>(k->allocations) / static_cast<double>(k->frames) : 0.0;
        state.counters[std::string("most_allocs_") + k->name + "_frame"] = static_cast<double>(k->most);
    }
    state.counters["running_frames"] = static_cast<double>(running);
    state.counters["allocs_per_running_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    // -1 stands for a level without a finish.
    const int row = test::TheLevel().finish.get() ? test::TheLevel().finish->StoppedRow() : -1;
    state.counters["stopped_row"] = row;
}
// The count is fixed because the run cannot restart: 1500 frames are 25 seconds of play, and more
// would only extend the same run.
BENCHMARK(BM_FinaleOfAShippedLevel)->Unit(benchmark::kMicrosecond)->Iterations(1500);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
