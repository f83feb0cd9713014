// Cost of one fixed physics step with a busy scene, and of following moving colliders.
#include <benchmark/benchmark.h>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rs {
namespace {

// 300 dynamic bodies (half falling onto the ground, half flying as bullets) and 100 trigger doors.
void BM_StepBodiesAndTriggers(benchmark::State& state) {
    Scene scene("bench", 0);
    PhysicsWorld& world = scene.Module<PhysicsWorld>();
    Object& ground = scene.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 100});
    ground.AddComponent<BoxCollider>().size = {40, 1, 240};
    for (int i = 0; i < 100; ++i) {
        Object& door = scene.CreateObject("door");
        door.transform().SetPosition(
            {static_cast<float>(i % 10) * 3 - 15, 1, static_cast<float>(i / 10) * 20 + 10});
        auto& box = door.AddComponent<BoxCollider>();
        box.size = {2.5f, 2, 0.5f};
        box.isTrigger = true;
    }
    std::vector<Rigidbody*> bullets;
    for (int i = 0; i < 300; ++i) {
        Object& o = scene.CreateObject(i % 2 ? "bullet" : "crate");
        o.transform().SetPosition({static_cast<float>(i % 15) * 2 - 15, 1 + static_cast<float>(i / 15) * 0.7f,
                                   static_cast<float>(i % 7)});
        auto& rb = o.AddComponent<Rigidbody>();
        if (i % 2) {
            rb.useGravity = false;
            auto& s = o.AddComponent<SphereCollider>();
            s.radius = 0.1f;
            s.isTrigger = true;
            bullets.push_back(&rb);
        } else {
            o.AddComponent<BoxCollider>().size = Vec3(0.5f);
        }
    }
    for (Rigidbody* rb : bullets) rb->SetVelocity({0, 0, 60});
    int steps = 0;
    for (auto _ : state) {
        world.FixedStep(0.02f);
        if (++steps % 150 == 0) {  // bullets come back for another pass through the doors
            state.PauseTiming();
            for (Rigidbody* rb : bullets) {
                Vec3 p = rb->transform().Position();
                rb->transform().SetPosition({p.x, p.y, 0});
            }
            state.ResumeTiming();
        }
    }
    state.counters["touching"] = static_cast<double>(world.TouchingPairCount());
}
BENCHMARK(BM_StepBodiesAndTriggers)->Unit(benchmark::kMicrosecond);

// 1,000 static colliders moved by code every step (the pose sync alone, no bodies touching them).
void BM_SyncMovingColliders(benchmark::State& state) {
    Scene scene("bench", 0);
    PhysicsWorld& world = scene.Module<PhysicsWorld>();
    std::vector<Object*> movers;
    for (int i = 0; i < 1000; ++i) {
        Object& o = scene.CreateObject("mover");
        o.transform().SetPosition({static_cast<float>(i % 40) * 2, 0, static_cast<float>(i / 40) * 2});
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = i % 2 == 0;
        movers.push_back(&o);
    }
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (Object* o : movers) {
            Vec3 p = o->transform().LocalPosition();
            p.y = t;
            o->transform().SetLocalPosition(p);
        }
        world.FixedStep(0.02f);
    }
}
BENCHMARK(BM_SyncMovingColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
