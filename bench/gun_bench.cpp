// The gun's busiest frames: six cylinders, fire rate 3, the spread shot, and every pooled bullet
// in flight. Game logic plus physics per frame, and the heap allocations made per frame once the
// gun fires steadily.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "AllocationCounter.h"
#include "game/flow/GameManager.h"
#include "game/minigame/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ObjectPooler.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Text3D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

constexpr int kPooledBullets = 80;

// A running level without scene loading or screens: only the flag and the tip colours.
class BenchGameManager : public GameManager {
  public:
    void Awake() override { instance = this; }
    void Start() override {}
    void Update() override {}
};

ObjectTemplate& BulletTemplate(Scene& s) {
    Object& root = s.CreateTemplateObject("BulletT");
    root.SetTag("Bullet");
    root.AddComponent<BulletScript>().ShowBullet = true;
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
    c._bulletTemplate = bullet;
    c._bulletTransformReference = &reference.transform();
    return s.AddTemplate("CaseT", root);
}

bool BuildLevel(Scene& s) {
    auto& manager = s.CreateObject("GameManager").AddComponent<BenchGameManager>();
    manager.started = true;
    manager.bulletPowerNeededForNewMaterials = {0, 5, 10, 20};
    manager.bulletTipColors.resize(4);

    ObjectTemplate& bullet = BulletTemplate(s);
    auto& pooler = s.CreateObject("Pooler").AddComponent<ObjectPooler>();
    pooler.pools.push_back(Pool{"Bullet", bullet, kPooledBullets});
    Object& thrown = s.CreateTemplateObject("ThrowCaseT");
    thrown.AddComponent<Rigidbody>();
    thrown.AddComponent<SphereCollider>();
    pooler.pools.push_back(Pool{"ThrowCase", s.AddTemplate("ThrowCaseT", thrown), 20});

    Object& player = s.CreateObject("Player");
    player.SetTag("Player");
    auto& gun = player.AddComponent<ShootingScript>();
    gun.shootForce = 1500;
    gun.caseThrowForce = Vec3(20, 60, -20);
    gun.bulletPunchAmount = 0.1f;
    gun.baseTemplate = CaseTemplate(s, bullet);
    for (int i = 0; i < ShootingScript::kMaxCylinders; ++i) {
        Object& slot = s.CreateObject("Slot", &player.transform());
        slot.transform().SetLocalPosition(Vec3(0.2f * float(i), 1, 0));
        gun.basePositions.push_back(&slot.transform());
        Object& muzzle = s.CreateObject("Muzzle", &player.transform());
        muzzle.transform().SetLocalPosition(Vec3(0.1f * float(i), 1, 1));
        gun.shootPositions.push_back(&muzzle.transform());
        gun.trivaneCylinders.push_back(&s.CreateObject("Cylinder", &player.transform()));
        gun.trivaneTipXScaleByCount.push_back(1.0f + float(i));
        gun.trivaneTipXPositionByCount.push_back(0.1f * float(i));
    }
    gun.tipObject = &s.CreateObject("Tip", &player.transform());
    gun.caseThrowPosition = &s.CreateObject("CaseThrow", &player.transform()).transform();
    Object& muzzleFlash = s.CreateObject("MuzzleFlash", &player.transform());
    gun.muzzleParticles.push_back(&muzzleFlash.AddComponent<ParticleSystem>());
    return true;
}

void BM_GunBusiestFrames(benchmark::State& state) {
    Services::InstallInMemory();
    Log::SetEcho(false);
    Engine engine;
    engine.AddScene({"gun", BuildLevel});
    engine.LoadSceneNow(0);
    engine.Frame(Time::kHeadlessFrame);
    ShootingScript& gun = *ShootingScript::instance;
    for (int i = 1; i < ShootingScript::kMaxCylinders; ++i)
        gun.StartRoutine(gun.GetBase(std::vector<float>(6, 1.0f), false, {}));
    gun.fireRate = 3;
    gun.FireRateChanged();
    gun.SpreadShotUnlocked = true;
    gun.GameStarted();
    // Warm up until every pooled bullet has been fired and the pool has come round again.
    for (int i = 0; i < 60 * 6; ++i) engine.Frame(Time::kHeadlessFrame);

    const auto& bullets = ObjectPooler::instance->poolDictionary["Bullet"];
    int moving = 0;
    for (std::size_t i = 0; i < bullets.size(); ++i)
        moving += glm::length(bullets[i]->GetComponent<Rigidbody>()->Velocity()) > 1.0f ? 1 : 0;

    // Frame times are kept in a buffer reserved up front, so measuring allocates nothing per frame.
    std::vector<double> times(1 << 20, 0.0);  // touched now, so recording costs no page faults later
    std::size_t recorded = 0;
    const long long before = bench::Allocations();
    long long frames = 0;
    double worst = 0;
    bench::TraceAllocations(true);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(Time::kHeadlessFrame);
        const auto t1 = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        worst = std::max(worst, us);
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
    state.counters["bullets_in_flight"] = moving;
    state.counters["pooled_bullets"] = kPooledBullets;
    state.counters["cylinders"] = static_cast<double>(gun.basesInside.size());
}
BENCHMARK(BM_GunBusiestFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
