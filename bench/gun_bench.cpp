// The gun's busiest frames: six cylinders, fire rate 3, the spread shot, and every pooled bullet
// in flight. Game logic plus physics per frame, and the heap allocations (malloc) made per frame
// once the gun fires steadily; then a run with targets that the bullets hit and coins that the
// runner picks up, with the allocations of the frames that shoot, hit and pick up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "AllocationCounter.h"
#include "game/flow/GameManager.h"
#include "game/level/ObjectPooler.h"
#include "game/player/CoinPickup.h"
#include "game/player/PlayerMovement.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ScreenText.h"
#include "platform/render/Text3D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Services.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

constexpr int kPooledBullets = 80;

double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// A running level without scene loading or screens: only the flag and the tip colours.
class BenchGameManager : public GameManager {
  public:
    void Awake() override { JoinLevel(); }
    void Start() override {}
    void Update() override {}
};

ObjectTemplate& BulletTemplate(Scene& s) {
    Object& root = s.CreateTemplateObject("BulletT");
    root.SetTag("Bullet");
    root.AddComponent<BulletScript>().showBullet = true;
    root.AddComponent<Rigidbody>().useGravity = false;
    root.AddComponent<SphereCollider>().isTrigger = true;
    root.AddComponent<TrailRenderer>();
    root.AddComponent<MeshRenderer>().materials = {Material{}, Material{}};
    s.CreateTemplateObject("Text", &root.transform()).AddComponent<Text3D>();
    return s.AddTemplate("BulletT", root);
}

ObjectTemplate& CaseTemplate(Scene& s, ObjectTemplate& bullet) {
    Object& root = s.CreateTemplateObject("CaseT");
    Object& reference = s.CreateTemplateObject("Reference", &root.transform());
    auto& c = root.AddComponent<BulletCase>();
    c.bulletAmount = 6;
    c.power = 1;
    c.radius = 0.1f;
    c.bulletTemplate = bullet;
    c.bulletReference = &reference.transform();
    return s.AddTemplate("CaseT", root);
}

// What a gate button or a block does with a bullet that reaches it; it keeps ahead of the runner.
class BenchTarget : public Behaviour {
  public:
    Transform* runner = nullptr;
    void Update() override {
        const Vec3 p = transform().Position();
        transform().SetPosition(Vec3(p.x, p.y, runner->Position().z + 9.0f));
    }
    void OnTriggerEnter(Collider& other) override {
        if (!other.object().CompareTag("Bullet")) return;
        if (auto* bullet = other.object().GetComponent<BulletScript>()) bullet->Deactivate(true, true);
    }
};

ObjectTemplate& PoolTemplate(Scene& s, const char* name, void (*fill)(Object&)) {
    Object& root = s.CreateTemplateObject(name);
    fill(root);
    return s.AddTemplate(name, root);
}

struct Level {
    bool targetsAndCoins = false;
};
Level gLevel;

bool BuildLevel(Scene& s) {
    auto& manager = s.CreateObject("GameManager").AddComponent<BenchGameManager>();
    LevelContext::Of(s).SetPhase(GamePhase::Running);
    manager.bulletPowerNeededForNewMaterials = {0, 5, 10, 20};
    manager.bulletTipColors.resize(4);

    ObjectTemplate& bullet = BulletTemplate(s);
    auto& pooler = s.CreateObject("Pooler").AddComponent<ObjectPooler>();
    pooler.pools.push_back(Pool{"Bullet", bullet, kPooledBullets});
    pooler.pools.push_back(Pool{"ThrowCase",
                                PoolTemplate(s, "ThrowCaseT",
                                             [](Object& o) {
                                                 o.AddComponent<Rigidbody>();
                                                 o.AddComponent<SphereCollider>();
                                             }),
                                20});
    pooler.pools.push_back(Pool{
        "BulletHit", PoolTemplate(s, "BulletHitT", [](Object& o) { o.AddComponent<ParticleSystem>(); }), 20});
    pooler.pools.push_back(
        Pool{"HitPowerTexter",
             PoolTemplate(s, "HitPowerTexterT", [](Object& o) { o.AddComponent<Text3D>(); }), 20});
    pooler.pools.push_back(
        Pool{"MoneyExplosion",
             PoolTemplate(s, "MoneyExplosionT", [](Object& o) { o.AddComponent<ParticleSystem>(); }), 10});
    pooler.pools.push_back(
        Pool{"GainText", PoolTemplate(s, "GainTextT", [](Object& o) { o.AddComponent<ScreenText>(); }), 10});

    Object& player = s.CreateObject("Player");
    player.SetTag("Player");
    auto& gun = player.AddComponent<ShootingScript>();
    gun.firing.shootForce = 1500;
    gun.firing.caseThrowForce = Vec3(20, 60, -20);
    gun.firing.bulletPunchAmount = 0.1f;
    gun.cylinders.cylinderTemplate = CaseTemplate(s, bullet);
    for (int i = 0; i < ShootingScript::kMaxCylinders; ++i) {
        Object& slot = s.CreateObject("Slot", &player.transform());
        slot.transform().SetLocalPosition(Vec3(0.2f * float(i), 1, 0));
        gun.cylinders.slots.push_back(&slot.transform());
        Object& muzzle = s.CreateObject("Muzzle", &player.transform());
        muzzle.transform().SetLocalPosition(Vec3(0.1f * float(i), 1, 1));
        gun.tip.shootPositions.push_back(&muzzle.transform());
        gun.tip.shownCylinders.push_back(&s.CreateObject("Cylinder", &player.transform()));
        gun.tip.tipScaleXByCount.push_back(1.0f + float(i));
        gun.tip.tipPositionXByCount.push_back(0.1f * float(i));
    }
    gun.tip.tipObject = &s.CreateObject("Tip", &player.transform());
    gun.firing.caseThrowPosition = &s.CreateObject("CaseThrow", &player.transform()).transform();
    Object& muzzleFlash = s.CreateObject("MuzzleFlash", &player.transform());
    gun.firing.muzzleParticles.push_back(&muzzleFlash.AddComponent<ParticleSystem>());
    if (!gLevel.targetsAndCoins) return true;

    // The runner moves on and picks up a coin every metre; a target ahead takes half the lanes.
    auto& runner = player.AddComponent<PlayerMovement>();
    runner.movementList.push_back(MovementValues{"run", 5, 4, Vec2(-3, 3)});
    player.AddComponent<Rigidbody>().isKinematic = true;
    player.AddComponent<BoxCollider>().size = Vec3(0.6f, 2, 0.6f);
    Object& target = s.CreateObject("Target");
    target.transform().SetPosition(Vec3(0.1f, 1, 9));
    auto& box = target.AddComponent<BoxCollider>();
    box.size = Vec3(0.3f, 2, 0.3f);
    box.isTrigger = true;
    target.AddComponent<BenchTarget>().runner = &player.transform();
    for (int i = 0; i < 400; ++i) {
        Object& coin = s.CreateObject("Coin");
        coin.SetTag("Money");
        coin.transform().SetPosition(Vec3(0, 0.5f, 2.0f + float(i)));
        auto& c = coin.AddComponent<BoxCollider>();
        c.size = Vec3(0.4f);
        c.isTrigger = true;
        coin.AddComponent<CoinPickup>();
    }
    return true;
}

// A level running with the gun at its busiest, warmed up until the pool has come round.
struct GunRun {
    Engine engine;
    ShootingScript* gun = nullptr;

    GunRun() {
        Services::InstallInMemory();
        Log::SetEcho(false);
        engine.AddScene({"gun", BuildLevel});
        engine.LoadSceneNow(0);
        engine.Frame(Time::kHeadlessFrame);
        gun = test::TheLevel().gun.get();
        for (int i = 1; i < ShootingScript::kMaxCylinders; ++i)
            gun->StartRoutine(gun->cylinders.LoadCylinders(std::vector<float>(6, 1.0f), false, {}));
        gun->stats.fireRate = 3;
        gun->stats.FireRateChanged();
        gun->stats.spreadShotUnlocked = true;
        gun->GameStarted();
        // Warm up until every pooled bullet has been fired and the pool has come round again.
        for (int i = 0; i < 60 * 6; ++i) engine.Frame(Time::kHeadlessFrame);
    }
    // Whether the pool of the tag handed an object out since the last call.
    bool Spawned(const char* tag, Object*& lastFront) {
        auto it = test::TheLevel().pool->poolDictionary.find(tag);
        if (it == test::TheLevel().pool->poolDictionary.end() || it->second.size() == 0) return false;
        Object* front = it->second.front();
        const bool changed = front != lastFront;
        lastFront = front;
        return changed;
    }
};

void BM_GunBusiestFrames(benchmark::State& state) {
    gLevel.targetsAndCoins = false;
    GunRun run;
    Engine& engine = run.engine;
    ShootingScript& gun = *run.gun;

    const auto& bullets = test::TheLevel().pool->poolDictionary["Bullet"];
    int moving = 0;
    for (std::size_t i = 0; i < bullets.size(); ++i)
        moving += glm::length(bullets[i]->GetComponent<Rigidbody>()->Velocity()) > 1.0f ? 1 : 0;

    // Frame times are kept in a buffer reserved up front, so measuring allocates nothing per frame.
    std::vector<double> times(1 << 20, 0.0);  // touched now, so recording costs no page faults later
    std::size_t recorded = 0;
    const long long before = bench::Allocations();
    long long frames = 0;
    // The worst frame and what it did: whether it shot, how much of it was this thread's own CPU
    // time (the rest is the machine running something else), and how far into the run it came.
    double worst = 0, worstCpu = 0, worstShot = 0, worstQuiet = 0;
    long long worstAt = 0;
    Object* front = nullptr;
    run.Spawned("Bullet", front);
    bench::TraceAllocations(true);
    for (auto _ : state) {
        const double cpu0 = ThreadCpuMicroseconds();
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(Time::kHeadlessFrame);
        const auto t1 = std::chrono::steady_clock::now();
        const double cpu = ThreadCpuMicroseconds() - cpu0;
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        if (us > worst) {
            worst = us;
            worstCpu = cpu;
            worstAt = frames;
        }
        double& kind = run.Spawned("Bullet", front) ? worstShot : worstQuiet;
        kind = std::max(kind, us);
        if (recorded < times.size()) times[recorded++] = us;
        ++frames;
    }
    bench::TraceAllocations(false);
    const long long allocations = bench::Allocations() - before;
    times.resize(recorded);
    std::sort(times.begin(), times.end());
    auto percentile = [&](double p) {
        return times.empty() ? 0.0 : times[static_cast<std::size_t>(p * double(times.size() - 1))];
    };
    state.counters["p50_frame_us"] = percentile(0.5);
    state.counters["p99_frame_us"] = percentile(0.99);
    state.counters["p999_frame_us"] = percentile(0.999);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["worst_frame_us"] = worst;
    state.counters["worst_frame_cpu_us"] = worstCpu;
    state.counters["worst_frame_index"] = static_cast<double>(worstAt);
    state.counters["worst_shot_frame_us"] = worstShot;
    state.counters["worst_quiet_frame_us"] = worstQuiet;
    state.counters["bullets_in_flight"] = moving;
    state.counters["pooled_bullets"] = kPooledBullets;
    state.counters["cylinders"] = static_cast<double>(gun.cylinders.loaded.size());
}
BENCHMARK(BM_GunBusiestFrames)->Unit(benchmark::kMicrosecond);

// A minute of play with hits and pickups: heap allocations in the frames that shoot, hit a target
// and pick up a coin (a frame may do several), and in all frames.
void BM_GunShotsHitsAndPickups(benchmark::State& state) {
    gLevel.targetsAndCoins = true;
    GunRun run;
    struct Kind {
        const char* tag;
        Object* front = nullptr;
        long long frames = 0, allocations = 0, most = 0;
    };
    Kind kinds[] = {{"Bullet"}, {"HitPowerTexter"}, {"GainText"}};
    for (Kind& k : kinds) run.Spawned(k.tag, k.front);
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        bench::TraceAllocations(true);  // RUNSHOT_ALLOC_TRACE=1 prints what a frame allocates
        run.engine.Frame(Time::kHeadlessFrame);
        bench::TraceAllocations(false);
        const long long made = bench::Allocations() - before;
        ++frames;
        allocations += made;
        for (Kind& k : kinds) {
            if (!run.Spawned(k.tag, k.front)) continue;
            ++k.frames;
            k.allocations += made;
            k.most = std::max(k.most, made);
        }
    }
    const char* names[] = {"shot", "hit", "pickup"};
    for (std::size_t i = 0; i < 3; ++i) {
        const Kind& k = kinds[i];
        state.counters[std::string("frames_with_") + names[i]] = static_cast<double>(k.frames);
        state.counters[std::string("allocs_per_") + names[i] + "_frame"] =
            k.frames ? static_cast<double>(k.allocations) / static_cast<double>(k.frames) : 0.0;
        state.counters[std::string("most_allocs_") + names[i] + "_frame"] = static_cast<double>(k.most);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_GunShotsHitsAndPickups)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
