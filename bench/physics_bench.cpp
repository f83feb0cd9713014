// Cost of one fixed physics step with a busy scene, side by side with the same scene written with
// Bullet alone, and of following moving colliders.
//
// The scene: 300 dynamic bodies (150 crates falling onto the ground, 150 bullets flying through
// the doors at 60 m/s as trigger spheres) and 100 trigger doors that code slides sideways every
// step and that listen for bullets. Both sides report the same trigger contacts: touching after the
// step, or swept through by a bullet that moved more than its radius.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rs {
namespace {

// Builds one busy physics scene twice, once through the engine's Scene and PhysicsWorld and once
// on plain Bullet, and measures what a 0.02 s step costs in each. Both versions place their bodies
// with the same position functions and offer the same calls, so one template can time either and
// another benchmark can alternate them. A driver calls Step, then asks PassEnded, then brings the
// bullets back, in that order, because the step counter also decides where the doors stand. Two
// further benchmarks time the pose sync of moving colliders and the creation of a scene with its
// physics world.
constexpr int kCrates = 150;
constexpr int kBullets = 150;
constexpr int kDoors = 100;
constexpr float kStep = 0.02f;
// At 60 m/s a bullet covers 1.2 m in a 0.02 s step, so 150 steps take it 180 m: past the door rows
// at z = 10 to 170 and short of the last one at 190.
constexpr int kStepsPerPass = 150;  // then the bullets come back for another pass through the doors

// Ten layers of 15, 0.7 m apart, so the 0.5 m crates start with a gap between layers. The depth
// cycles by 7, not 15, which shifts each layer against the one below: crate 0 starts at z = 0,
// crate 15 has the same x but z = 1.
Vec3 CratePosition(int i) {
    return {static_cast<float>(i % 15) * 2 - 15, 1 + static_cast<float>(i / 15) * 0.7f,
            static_cast<float>(i % 7)};
}
// Heights run from 1 to 1.9 m, inside the 0 to 2 m that a door spans, so x alone decides whether a
// bullet meets a door or flies through a gap.
Vec3 BulletPosition(int i) {
    return {static_cast<float>(i % 15) * 2 - 15, 1 + static_cast<float>(i / 15) * 0.1f, 0};
}
// The position depends only on index and step, so both scenes get the same doors without sharing
// state. The index is also the phase of the sine, so neighbours do not slide in unison. Door 12 at
// step 0 stands at x = -9 + 0.5 * sin(12), about -9.27, and z = 30.
Vec3 DoorPosition(int i, int step) {
    const float slide = std::sin(static_cast<float>(step) * 0.05f + static_cast<float>(i)) * 0.5f;
    return {static_cast<float>(i % 10) * 3 - 15 + slide, 1, static_cast<float>(i / 10) * 20 + 10};
}

class DoorHits : public Behaviour {
  public:
    long long hits = 0;
    void OnTriggerEnter(Collider& /*other*/) override { ++hits; }
};

// The scene through the engine's physics layer.
class LayerScene {
  public:
    // scene_ is declared before world_, so it exists when the world is taken from it here. The
    // vectors keep plain pointers to the components that Step, Hits and BringBulletsBack need
    // later.
    LayerScene() : scene_("bench", 0), world_(scene_.Module<PhysicsWorld>()) {
        Object& ground = scene_.CreateObject("ground");
        ground.transform().SetPosition({0, -0.5f, 100});
        // A 1 m thick slab centred at -0.5 has its top at y = 0; it reaches from z = -20 to 220,
        // under the whole flight.
        ground.AddComponent<BoxCollider>().size = {40, 1, 240};
        for (int i = 0; i < kDoors; ++i) {
            Object& door = scene_.CreateObject("door");
            door.transform().SetPosition(DoorPosition(i, 0));
            auto& box = door.AddComponent<BoxCollider>();
            box.size = {2.5f, 2, 0.5f};
            box.isTrigger = true;
            hits_.push_back(&door.AddComponent<DoorHits>());
            doors_.push_back(&door.transform());
        }
        for (int i = 0; i < kCrates; ++i) {
            Object& o = scene_.CreateObject("crate");
            o.transform().SetPosition(CratePosition(i));
            o.AddComponent<Rigidbody>();
            o.AddComponent<BoxCollider>().size = Vec3(0.5f);
        }
        for (int i = 0; i < kBullets; ++i) {
            Object& o = scene_.CreateObject("bullet");
            o.transform().SetPosition(BulletPosition(i));
            auto& rb = o.AddComponent<Rigidbody>();
            rb.useGravity = false;
            auto& s = o.AddComponent<SphereCollider>();
            s.radius = 0.1f;
            s.isTrigger = true;
            bullets_.push_back(&rb);
        }
        scene_.WakeAll();
        // Set once: BringBulletsBack changes positions alone, so later passes rely on this speed
        // lasting.
        for (Rigidbody* rb : bullets_) rb->SetVelocity({0, 0, 60});
    }
    void Step() {
        // Counting first makes the first step use door position 1, since the constructor already
        // placed the doors at 0. The doors move before the world steps, so the step has to follow
        // them.
        ++steps_;
        for (int i = 0; i < kDoors; ++i)
            doors_[static_cast<std::size_t>(i)]->SetPosition(DoorPosition(i, steps_));
        world_.FixedStep(kStep);
    }
    // Also true before the first step, as 0 % 150 is 0, so ask only after Step.
    bool PassEnded() const { return steps_ % kStepsPerPass == 0; }
    void BringBulletsBack() {
        for (std::size_t i = 0; i < bullets_.size(); ++i)
            bullets_[i]->transform().SetPosition(BulletPosition(static_cast<int>(i)));
    }
    long long Hits() const {
        long long n = 0;
        for (const DoorHits* h : hits_) n += h->hits;
        return n;
    }

  private:
    Scene scene_;
    PhysicsWorld& world_;
    std::vector<Transform*> doors_;
    std::vector<DoorHits*> hits_;
    std::vector<Rigidbody*> bullets_;
    int steps_ = 0;
};

// The same scene written with Bullet alone, the plain way: one world, collision groups, doors as
// static objects without contact response moved by code (their bounds updated then, not again in the
// step), bullets as bodies without contact
// response, trigger contacts read from the manifolds after the step and a sweep for each bullet.
class RawScene {
  public:
    RawScene() {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);  // bounds of what moves only; doors are updated when moved
        ground_.setCollisionShape(&groundShape_);
        ground_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 100)));
        // Bullet lets a pair collide only if each side's mask contains the other's group. These
        // masks leave crate-ground, crate-crate and bullet-door pairs, and drop bullets against
        // bullets, crates or the ground.
        world_.addCollisionObject(&ground_, kGround, kCrate);
        doors_.reserve(kDoors);
        for (int i = 0; i < kDoors; ++i) {
            auto& door = doors_.emplace_back(std::make_unique<btCollisionObject>());
            door->setCollisionShape(&doorShape_);
            door->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
            door->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(DoorPosition(i, 0))));
            // Doors take indices 0 to 99 and bullets 1000 to 1149, so Key can build a distinct
            // number for each door and bullet pair.
            door->setUserIndex(i);
            world_.addCollisionObject(door.get(), kDoor, kBullet);
            // With forced updates off, Bullet refreshes the bounds of active objects only.
            // Sleeping doors are skipped in the step, so Step must call updateSingleAabb after
            // each move or the broadphase would keep them at the old place. A pair is still tested
            // while one side is active, as a flying bullet is.
            door->setActivationState(ISLAND_SLEEPING);
        }
        btVector3 crateInertia;
        crateShape_.calculateLocalInertia(1, crateInertia);
        for (int i = 0; i < kCrates; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &crateShape_, crateInertia);
            auto& crate = crates_.emplace_back(std::make_unique<btRigidBody>(info));
            crate->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(CratePosition(i))));
            world_.addRigidBody(crate.get(), kCrate, kGround | kCrate);
        }
        for (int i = 0; i < kBullets; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &bulletShape_,
                                                          btVector3(0.1f, 0.1f, 0.1f));
            auto& bullet = bullets_.emplace_back(std::make_unique<btRigidBody>(info));
            bullet->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            bullet->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(BulletPosition(i))));
            bullet->setUserIndex(1000 + i);
            world_.addRigidBody(bullet.get(), kBullet, kDoor);
            // Must follow addRigidBody, which gives the body the world's gravity and would
            // overwrite a zero set earlier.
            bullet->setGravity(btVector3(0, 0, 0));
            bullet->setLinearVelocity(btVector3(0, 0, 60));
        }
        starts_.resize(bullets_.size());
        // Both lists are exchanged by swap in Step, so they do not allocate during a step until
        // one needs more than 1,024 keys.
        touching_.reserve(1024);
        previous_.reserve(1024);
    }
    void Step() {
        ++steps_;
        for (int i = 0; i < kDoors; ++i) {
            btCollisionObject& door = *doors_[static_cast<std::size_t>(i)];
            door.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(DoorPosition(i, steps_))));
            world_.updateSingleAabb(&door);
        }
        // The step overwrites the poses, so the start of each bullet's path is saved first for the
        // sweep.
        for (std::size_t i = 0; i < bullets_.size(); ++i) starts_[i] = bullets_[i]->getWorldTransform();
        // With zero substeps allowed, Bullet runs exactly one step of the time given instead of
        // collecting time and interpolating.
        world_.stepSimulation(kStep, 0, kStep);

        touching_.clear();
        btDispatcher& dispatcher = *world_.getDispatcher();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m.getNumContacts(); ++k) {
                // A manifold can hold points at positive distance for shapes that are merely
                // close. Those are passed over, and one point at zero or below is enough to record
                // the pair.
                if (m.getContactPoint(k).getDistance() > 0) continue;
                touching_.push_back(Key(m.getBody0()->getUserIndex(), m.getBody1()->getUserIndex()));
                break;
            }
        }
        for (std::size_t i = 0; i < bullets_.size(); ++i) {
            const btTransform& end = bullets_[i]->getWorldTransform();
            // A 1.2 m move can jump a door without touching it at either end: from z = 9.6 to 10.8
            // the 0.1 m sphere ends up beyond a door spanning 9.75 to 10.25. Moves no longer than
            // the radius are left to the manifolds.
            if ((end.getOrigin() - starts_[i].getOrigin()).length() <= bulletShape_.getRadius()) continue;
            SweepHits hits(*this, bullets_[i]->getUserIndex());
            world_.convexSweepTest(&bulletShape_, starts_[i], end, hits);
        }
        // Runs after the sweeps because they add to the same list. A pair found by both manifold
        // and sweep collapses to one key, and the order is what binary_search needs next step.
        // Only keys absent from the previous step count, so a lasting contact is one hit.
        std::sort(touching_.begin(), touching_.end());
        touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
        for (long long key : touching_)
            if (!std::binary_search(previous_.begin(), previous_.end(), key)) ++hits_;
        previous_.swap(touching_);
    }
    bool PassEnded() const { return steps_ % kStepsPerPass == 0; }
    void BringBulletsBack() {
        for (std::size_t i = 0; i < bullets_.size(); ++i) {
            btRigidBody& b = *bullets_[i];
            b.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), ToBt(BulletPosition(static_cast<int>(i)))));
            // Bullet's bounds for a dynamic body cover its interpolation pose as well as its world
            // pose. Left at the end of the flight, it would stretch the bounds over some 180 m in
            // the update below.
            b.setInterpolationWorldTransform(b.getWorldTransform());
            world_.updateSingleAabb(&b);
        }
    }
    long long Hits() const { return hits_; }

  private:
    // One bit each, clear of Bullet's built-in filter groups, which use 1 to 32.
    enum Group { kGround = 64, kCrate = 128, kBullet = 256, kDoor = 512 };
    // Puts the smaller index in the high half, so the order of the two bodies does not matter:
    // door 7 and bullet 1003 give 7 * 2^32 + 1003 either way.
    static long long Key(int a, int b) {
        return a < b ? (static_cast<long long>(a) << 32) | b : (static_cast<long long>(b) << 32) | a;
    }
    class SweepHits : public btCollisionWorld::ConvexResultCallback {
      public:
        SweepHits(RawScene& owner, int self) : owner_(owner), self_(self) {
            // The callback's default group is not in the doors' mask, so without these two values
            // the sweep would find no door.
            m_collisionFilterGroup = kBullet;
            m_collisionFilterMask = kDoor;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            owner_.touching_.push_back(Key(self_, r.m_hitCollisionObject->getUserIndex()));
            // Returning the unchanged fraction keeps the sweep at full length, so doors behind the
            // first hit are reported too.
            return m_closestHitFraction;
        }

      private:
        RawScene& owner_;
        int self_;
    };

    // The world is constructed from these four, so they are declared before it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    // Bullet takes half extents: 20, 0.5, 120 is the 40 x 1 x 240 ground of LayerScene.
    btBoxShape groundShape_{btVector3(20, 0.5f, 120)};
    btBoxShape crateShape_{btVector3(0.25f, 0.25f, 0.25f)};
    btBoxShape doorShape_{btVector3(1.25f, 1, 0.25f)};
    btSphereShape bulletShape_{0.1f};
    btCollisionObject ground_;
    std::vector<std::unique_ptr<btCollisionObject>> doors_;
    std::vector<std::unique_ptr<btRigidBody>> crates_;
    std::vector<std::unique_ptr<btRigidBody>> bullets_;
    std::vector<btTransform> starts_;
    std::vector<long long> touching_;
    std::vector<long long> previous_;
    long long hits_ = 0;
    int steps_ = 0;
};

template <class World>
void StepScene(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        world.Step();
        if (world.PassEnded()) {
            // The return flight is no part of a step, so it is kept off the clock.
            state.PauseTiming();
            world.BringBulletsBack();
            state.ResumeTiming();
        }
    }
    // Scales the total to one pass: over 300 iterations the hits are halved. A run shorter than
    // 150 steps is scaled up from what it saw.
    state.counters["door_hits_per_pass"] =
        static_cast<double>(world.Hits()) * kStepsPerPass / static_cast<double>(state.iterations());
}
BENCHMARK_TEMPLATE(StepScene, LayerScene)->Name("BM_StepBodiesAndTriggers")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(StepScene, RawScene)
    ->Name("BM_StepBodiesAndTriggersRawBullet")
    ->Unit(benchmark::kMicrosecond);

// Both scenes stepped in turn, so a busy machine slows both alike; the counter is the ratio.
void BM_LayerAgainstRawBullet(benchmark::State& state) {
    LayerScene layer;
    RawScene raw;
    double layerSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        layer.Step();
        const auto t1 = std::chrono::steady_clock::now();
        raw.Step();
        const auto t2 = std::chrono::steady_clock::now();
        layerSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Both scenes have taken the same number of steps, so one test serves for both. The reset
        // lies outside the three clock readings and stays out of the counters, though not out of
        // the benchmark's own time.
        if (layer.PassEnded()) {
            layer.BringBulletsBack();
            raw.BringBulletsBack();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["layer_us"] = layerSeconds * 1e6 / n;
    state.counters["raw_us"] = rawSeconds * 1e6 / n;
    state.counters["layer_over_raw"] = rawSeconds > 0 ? layerSeconds / rawSeconds : 0;
    state.counters["layer_hits"] = static_cast<double>(layer.Hits());
    state.counters["raw_hits"] = static_cast<double>(raw.Hits());
}
BENCHMARK(BM_LayerAgainstRawBullet)->Unit(benchmark::kMicrosecond);

// 1,000 static colliders moved by code every step (the pose sync alone, no bodies touching them).
void BM_SyncMovingColliders(benchmark::State& state) {
    Scene scene("bench", 0);
    PhysicsWorld& world = scene.Module<PhysicsWorld>();
    std::vector<Object*> movers;
    for (int i = 0; i < 1000; ++i) {
        Object& o = scene.CreateObject("mover");
        o.transform().SetPosition({static_cast<float>(i % 40) * 2, 0, static_cast<float>(i / 40) * 2});
        auto& box = o.AddComponent<BoxCollider>();
        // Half triggers and half solid, so the sync covers both kinds.
        box.isTrigger = i % 2 == 0;
        movers.push_back(&o);
    }
    float t = 0;
    for (auto _ : state) {
        // The height rises every step, so the world is handed changed poses instead of repeated
        // ones. All movers share it, which keeps their spacing in the grid.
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

// What every scene load pays for its physics: the world and the collision configuration under it.
void BM_NewScenePhysicsWorld(benchmark::State& state) {
    for (auto _ : state) {
        // The scene is local to the iteration, so tearing it down is timed along with building it.
        Scene scene("bench", 0);
        benchmark::DoNotOptimize(&scene.Module<PhysicsWorld>());
    }
}
BENCHMARK(BM_NewScenePhysicsWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
