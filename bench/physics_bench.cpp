// Cost of one fixed physics step with a busy scene, side by side with the same scene written with
// Bullet alone, and of following moving colliders.
//
// Two scenes, each stepped through the engine's physics layer and with Bullet alone:
// - "bullets": 300 dynamic bodies (150 crates falling onto the ground, 150 bullets flying through
//   the doors at 60 m/s as trigger spheres) and 100 trigger doors that code slides sideways every
//   step and that listen for bullets; every 150 steps the bullets come back for another pass.
// - "pile": 300 crates dropped as a block onto the ground, where they pile up and push each other
//   (the constraint solver's work), through 100 trigger doors that slide sideways among them and
//   listen; every 150 steps the crates are put back above the ground, so they never come to rest.
// Both sides report the same trigger contacts: touching after the step, or swept through by a body
// that moved more than its own thickness.
//
// Bullet alone is written twice. "Tuned" makes the choices the layer makes, so the comparison is of
// like with like: the layer's Bullet world (DynamicsWorld: the step dispatches only solid pairs,
// predicts the motion of awake bodies only and makes predictive contacts only for bodies with
// continuous detection), bounds kept current by hand (only what moved), the layer's broadphase
// (pairs of what moved looked for once a step: what code moved before the step, what the step moved
// after it), trigger pairs' narrow phase after the step on the poses it ends with, sweeps
// that find their candidates with a box query, the layer's sleep delay, friction and damping; what
// the layer adds on top (components, transforms, the sync, the calls to behaviours) is what is
// measured. "Plain" is Bullet as its demos use it (every bound each step, the narrow phase inside
// the step, convexSweepTest), for reference.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rs {
namespace {

enum class Kind { Bullets, Pile };

constexpr int kBodies = 300;
constexpr int kDoors = 100;
constexpr float kStep = 0.02f;
constexpr int kStepsPerPass = 150;
constexpr float kCrateHalf = 0.25f;
constexpr float kBulletRadius = 0.1f;
constexpr float kFriction = 0.6f;  // the layer's friction for every body and collider
// What the layer's default angular drag (0.05) becomes as Bullet's angular damping at 0.02 s steps.
const float kAngularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);

// Crates of the "bullets" scene, and the block of the "pile" scene (10 x 10 x 3, a little apart).
Vec3 CratePosition(Kind kind, int i) {
    if (kind == Kind::Bullets)
        return {static_cast<float>(i % 15) * 2 - 15, 1 + static_cast<float>(i / 15) * 0.7f,
                static_cast<float>(i % 7)};
    return {static_cast<float>(i % 10) * 0.55f - 2.5f, 0.6f + static_cast<float>(i / 100) * 0.7f,
            static_cast<float>((i / 10) % 10) * 0.55f - 2.5f};
}
int Crates(Kind kind) {
    return kind == Kind::Bullets ? kBodies / 2 : kBodies;
}
int Bullets(Kind kind) {
    return kind == Kind::Bullets ? kBodies / 2 : 0;
}
Vec3 BulletPosition(int i) {
    return {static_cast<float>(i % 15) * 2 - 15, 1 + static_cast<float>(i / 15) * 0.1f, 0};
}
Vec3 DoorPosition(Kind kind, int i, int step) {
    const float slide = std::sin(static_cast<float>(step) * 0.05f + static_cast<float>(i)) * 0.5f;
    if (kind == Kind::Bullets)
        return {static_cast<float>(i % 10) * 3 - 15 + slide, 1, static_cast<float>(i / 10) * 20 + 10};
    return {static_cast<float>(i % 10) * 0.6f - 2.7f + slide, 0.3f + static_cast<float>(i / 50) * 1.2f,
            static_cast<float>((i / 10) % 5) * 1.2f - 2.4f};
}
Vec3 DoorSize(Kind kind) {
    return kind == Kind::Bullets ? Vec3(2.5f, 2, 0.5f) : Vec3(0.2f, 0.8f, 0.9f);
}

class DoorHits : public Behaviour {
  public:
    long long hits = 0;
    void OnTriggerEnter(Collider& /*other*/) override { ++hits; }
};

// The scene through the engine's physics layer.
class LayerScene {
  public:
    explicit LayerScene(Kind kind) : kind_(kind), scene_("bench", 0), world_(scene_.Module<PhysicsWorld>()) {
        Object& ground = scene_.CreateObject("ground");
        ground.transform().SetPosition({0, -0.5f, 100});
        ground.AddComponent<BoxCollider>().size = {40, 1, 240};
        for (int i = 0; i < kDoors; ++i) {
            Object& door = scene_.CreateObject("door");
            door.transform().SetPosition(DoorPosition(kind, i, 0));
            auto& box = door.AddComponent<BoxCollider>();
            box.size = DoorSize(kind);
            box.isTrigger = true;
            hits_.push_back(&door.AddComponent<DoorHits>());
            doors_.push_back(&door.transform());
        }
        for (int i = 0; i < Crates(kind); ++i) {
            Object& o = scene_.CreateObject("crate");
            o.transform().SetPosition(CratePosition(kind, i));
            crates_.push_back(&o.AddComponent<Rigidbody>());
            o.AddComponent<BoxCollider>().size = Vec3(2 * kCrateHalf);
        }
        for (int i = 0; i < Bullets(kind); ++i) {
            Object& o = scene_.CreateObject("bullet");
            o.transform().SetPosition(BulletPosition(i));
            auto& rb = o.AddComponent<Rigidbody>();
            rb.useGravity = false;
            auto& s = o.AddComponent<SphereCollider>();
            s.radius = kBulletRadius;
            s.isTrigger = true;
            bullets_.push_back(&rb);
        }
        scene_.WakeAll();
        for (Rigidbody* rb : bullets_) rb->SetVelocity({0, 0, 60});
    }
    void Step() {
        ++steps_;
        for (int i = 0; i < kDoors; ++i)
            doors_[static_cast<std::size_t>(i)]->SetPosition(DoorPosition(kind_, i, steps_));
        world_.FixedStep(kStep);
    }
    bool PassEnded() const { return steps_ % kStepsPerPass == 0; }
    void NewPass() {
        for (std::size_t i = 0; i < bullets_.size(); ++i)
            bullets_[i]->transform().SetPosition(BulletPosition(static_cast<int>(i)));
        if (kind_ != Kind::Pile) return;
        for (std::size_t i = 0; i < crates_.size(); ++i) {
            crates_[i]->transform().SetPosition(CratePosition(kind_, static_cast<int>(i)));
            crates_[i]->transform().SetRotation(IdentityQuat());
            crates_[i]->SetVelocity(Vec3(0));
            crates_[i]->SetAngularVelocity(Vec3(0));
        }
    }
    long long Hits() const {
        long long n = 0;
        for (const DoorHits* h : hits_) n += h->hits;
        return n;
    }

  private:
    Kind kind_;
    Scene scene_;
    PhysicsWorld& world_;
    std::vector<Transform*> doors_;
    std::vector<DoorHits*> hits_;
    std::vector<Rigidbody*> crates_;
    std::vector<Rigidbody*> bullets_;
    int steps_ = 0;
};

// The same scene written with Bullet alone: one world, collision groups, doors as static objects
// without contact response moved by code, bullets as bodies without contact response, crates as
// boxes; trigger contacts found after the step and by a sweep of each body that moved.
class RawScene {
  public:
    RawScene(Kind kind, bool tuned)
        : kind_(kind),
          tuned_(tuned),
          broadphase_(tuned ? std::make_unique<Broadphase>() : std::make_unique<btDbvtBroadphase>()),
          world_(tuned ? std::unique_ptr<btDiscreteDynamicsWorld>(std::make_unique<DynamicsWorld>(
                             &dispatcher_, broadphase_.get(), &solver_, &config_))
                       : std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, broadphase_.get(), &solver_,
                                                                   &config_)) {
        world_->setGravity(btVector3(0, -9.81f, 0));
        world_->setForceUpdateAllAabbs(false);  // bounds of what moves only; doors are updated when moved
        // The layer's sleep delay (a global of Bullet's, so the same for every world in the process).
        gDeactivationTime = 0.4f;
        ground_.setCollisionShape(&groundShape_);
        ground_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 100)));
        ground_.setFriction(kFriction);
        world_->addCollisionObject(&ground_, kGround, kCrate);
        doorShape_ = std::make_unique<btBoxShape>(ToBt(DoorSize(kind) * 0.5f));
        doors_.reserve(kDoors);
        for (int i = 0; i < kDoors; ++i) {
            auto& door = doors_.emplace_back(std::make_unique<btCollisionObject>());
            door->setCollisionShape(doorShape_.get());
            door->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
            door->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(DoorPosition(kind, i, 0))));
            door->setUserIndex(i);
            world_->addCollisionObject(door.get(), kDoor, kBullet | kCrate);
            door->setActivationState(ISLAND_SLEEPING);
        }
        btVector3 crateInertia;
        crateShape_.calculateLocalInertia(1, crateInertia);
        for (int i = 0; i < Crates(kind); ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &crateShape_, crateInertia);
            info.m_friction = kFriction;
            info.m_angularDamping = kAngularDamping;
            auto& crate = crates_.emplace_back(std::make_unique<btRigidBody>(info));
            crate->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(CratePosition(kind, i))));
            crate->setUserIndex(1000 + i);
            world_->addRigidBody(crate.get(), kCrate, kGround | kCrate | kDoor);
            movers_.push_back(crate.get());
        }
        for (int i = 0; i < Bullets(kind); ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &bulletShape_,
                                                          btVector3(0.1f, 0.1f, 0.1f));
            info.m_angularDamping = kAngularDamping;
            auto& bullet = bullets_.emplace_back(std::make_unique<btRigidBody>(info));
            bullet->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            bullet->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(BulletPosition(i))));
            bullet->setUserIndex(2000 + i);
            world_->addRigidBody(bullet.get(), kBullet, kDoor);
            bullet->setGravity(btVector3(0, 0, 0));
            bullet->setLinearVelocity(btVector3(0, 0, 60));
            movers_.push_back(bullet.get());
        }
        starts_.resize(movers_.size());
        touching_.reserve(4096);
        previous_.reserve(4096);
        if (tuned_) Tuned().FindPendingPairs();
    }
    ~RawScene() {  // the objects leave the world before they go
        for (btRigidBody* b : movers_) world_->removeRigidBody(b);
        for (auto& door : doors_) world_->removeCollisionObject(door.get());
        world_->removeCollisionObject(&ground_);
    }
    void Step() {
        ++steps_;
        for (int i = 0; i < kDoors; ++i) {
            btCollisionObject& door = *doors_[static_cast<std::size_t>(i)];
            door.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), ToBt(DoorPosition(kind_, i, steps_))));
            world_->updateSingleAabb(&door);
        }
        for (std::size_t i = 0; i < movers_.size(); ++i) starts_[i] = movers_[i]->getWorldTransform();
        if (tuned_) Tuned().FindPendingPairs();
        world_->stepSimulation(kStep, 0, kStep);
        touching_.clear();
        if (tuned_) {
            Tuned().noting = false;
            for (btRigidBody* b : movers_)
                if (b->isActive()) world_->updateSingleAabb(b);
            Tuned().FindLaterPairs(&dispatcher_);
            Tuned().noting = true;
            NarrowTriggerPairs();
        } else {
            ReadManifolds();
        }
        for (std::size_t i = 0; i < movers_.size(); ++i) {
            btRigidBody& b = *movers_[i];
            const btTransform& end = b.getWorldTransform();
            const float extent = b.getCollisionShape() == &bulletShape_ ? kBulletRadius : kCrateHalf;
            if ((end.getOrigin() - starts_[i].getOrigin()).length() <= extent) continue;
            auto* shape = static_cast<btConvexShape*>(b.getCollisionShape());
            if (tuned_)
                BoxQuerySweep(*shape, b.getUserIndex(), starts_[i], end);
            else
                ConvexSweep(*shape, b.getUserIndex(), starts_[i], end);
        }
        std::sort(touching_.begin(), touching_.end());
        touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
        for (long long key : touching_)
            if (!std::binary_search(previous_.begin(), previous_.end(), key)) ++hits_;
        previous_.swap(touching_);
    }
    bool PassEnded() const { return steps_ % kStepsPerPass == 0; }
    void NewPass() {
        for (std::size_t i = 0; i < bullets_.size(); ++i)
            Place(*bullets_[i], BulletPosition(static_cast<int>(i)));
        if (kind_ != Kind::Pile) return;
        for (std::size_t i = 0; i < crates_.size(); ++i) {
            btRigidBody& b = *crates_[i];
            Place(b, CratePosition(kind_, static_cast<int>(i)));
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.activate(true);
        }
    }
    long long Hits() const { return hits_; }

  private:
    enum Group { kGround = 64, kCrate = 128, kBullet = 256, kDoor = 512 };
    static long long Key(int a, int b) {
        return a < b ? (static_cast<long long>(a) << 32) | b : (static_cast<long long>(b) << 32) | a;
    }
    void Place(btRigidBody& b, Vec3 at) {
        b.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at)));
        b.setInterpolationWorldTransform(b.getWorldTransform());
        world_->updateSingleAabb(&b);
    }
    // Bullet's own narrow phase ran inside the step for every pair: its manifolds say who touches.
    void ReadManifolds() {
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold& m = *dispatcher_.getManifoldByIndexInternal(i);
            if (m.getBody0()->hasContactResponse() && m.getBody1()->hasContactResponse()) continue;
            for (int k = 0; k < m.getNumContacts(); ++k) {
                if (m.getContactPoint(k).getDistance() > 0) continue;
                touching_.push_back(Key(m.getBody0()->getUserIndex(), m.getBody1()->getUserIndex()));
                break;
            }
        }
    }
    // The narrow phase of each trigger pair on the poses the step ended with, on fresh points.
    void NarrowTriggerPairs() {
        btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
            const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(),
                                              -1, -1);
            const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(),
                                              -1, -1);
            if (!pair.m_algorithm)
                pair.m_algorithm = dispatcher_.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            if (!pair.m_algorithm) continue;
            manifolds_.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds_);
            for (int k = 0; k < manifolds_.size(); ++k) manifolds_[k]->clearManifold();
            btManifoldResult result(&w0, &w1);
            pair.m_algorithm->processCollision(&w0, &w1, world_->getDispatchInfo(), &result);
            manifolds_.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds_);
            for (int k = 0; k < manifolds_.size(); ++k) {
                const btPersistentManifold& m = *manifolds_[k];
                for (int c = 0; c < m.getNumContacts(); ++c)
                    if (m.getContactPoint(c).getDistance() <= 0) {
                        touching_.push_back(Key(o0->getUserIndex(), o1->getUserIndex()));
                        break;
                    }
            }
        }
    }
    class SweepHits : public btCollisionWorld::ConvexResultCallback {
      public:
        SweepHits(RawScene& owner, int self) : owner_(owner), self_(self) {
            m_collisionFilterGroup = self >= 2000 ? kBullet : kCrate;
            m_collisionFilterMask = kDoor;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            owner_.touching_.push_back(Key(self_, r.m_hitCollisionObject->getUserIndex()));
            return m_closestHitFraction;
        }

      private:
        RawScene& owner_;
        int self_;
    };
    void ConvexSweep(btConvexShape& shape, int self, const btTransform& from, const btTransform& to) {
        SweepHits hits(*this, self);
        world_->convexSweepTest(&shape, from, to, hits);
    }
    // As the layer: the doors whose bounds meet the sweep's box get the exact cast.
    struct Candidates : btDbvt::ICollide {
        Candidates(btConvexShape& s, const btTransform& f, const btTransform& t, SweepHits& h)
            : shape(s), from(f), to(t), hits(h) {}
        void Process(const btDbvtNode* leaf) override {
            auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
            if (!hits.needsCollision(proxy)) return;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            btCollisionWorld::objectQuerySingle(&shape, from, to, o, o->getCollisionShape(),
                                                o->getWorldTransform(), hits, 0.0f);
        }
        btConvexShape& shape;
        const btTransform& from;
        const btTransform& to;
        SweepHits& hits;
    };
    void BoxQuerySweep(btConvexShape& shape, int self, const btTransform& from, const btTransform& to) {
        SweepHits hits(*this, self);
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
        btTransform turn;
        turn.setIdentity();
        turn.setRotation(from.getRotation());
        btVector3 low, high;
        shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, low, high);
        btVector3 boxLow = from.getOrigin(), boxHigh = from.getOrigin();
        boxLow.setMin(to.getOrigin());
        boxHigh.setMax(to.getOrigin());
        const btDbvtVolume box = btDbvtVolume::FromMM(boxLow + low, boxHigh + high);
        Candidates candidates(shape, from, to, hits);
        for (btDbvt& tree : broadphase_->m_sets)
            tree.collideTVNoStackAlloc(tree.m_root, box, stack_, candidates);
    }

    Kind kind_;
    bool tuned_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    Broadphase& Tuned() { return static_cast<Broadphase&>(*broadphase_); }
    std::unique_ptr<btDbvtBroadphase> broadphase_;  // tuned: the layer's, which looks for pairs once a step
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    btBoxShape groundShape_{btVector3(20, 0.5f, 120)};
    btBoxShape crateShape_{btVector3(kCrateHalf, kCrateHalf, kCrateHalf)};
    std::unique_ptr<btBoxShape> doorShape_;
    btSphereShape bulletShape_{kBulletRadius};
    btCollisionObject ground_;
    std::vector<std::unique_ptr<btCollisionObject>> doors_;
    std::vector<std::unique_ptr<btRigidBody>> crates_;
    std::vector<std::unique_ptr<btRigidBody>> bullets_;
    std::vector<btRigidBody*> movers_;
    std::vector<btTransform> starts_;
    std::vector<long long> touching_;
    std::vector<long long> previous_;
    btManifoldArray manifolds_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
    long long hits_ = 0;
    int steps_ = 0;
};

struct Layer {
    explicit Layer(Kind k) : scene(k) {}
    LayerScene scene;
};
struct TunedRaw {
    explicit TunedRaw(Kind k) : scene(k, true) {}
    RawScene scene;
};
struct PlainRaw {
    explicit PlainRaw(Kind k) : scene(k, false) {}
    RawScene scene;
};

// Each side alone, over the same 1,500 steps (ten passes), so that every side steps through the very
// same simulation.
constexpr int kSteps = 10 * kStepsPerPass;

template <class Side>
void StepScene(benchmark::State& state) {
    Side side(static_cast<Kind>(state.range(0)));
    for (auto _ : state) {
        side.scene.Step();
        if (side.scene.PassEnded()) {
            state.PauseTiming();
            side.scene.NewPass();
            state.ResumeTiming();
        }
    }
    state.counters["door_hits_per_pass"] =
        static_cast<double>(side.scene.Hits()) * kStepsPerPass / static_cast<double>(state.iterations());
}
BENCHMARK_TEMPLATE(StepScene, Layer)
    ->Name("BM_StepBodiesAndTriggers")
    ->ArgName("pile")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(StepScene, TunedRaw)
    ->Name("BM_StepBodiesAndTriggersRawBullet")
    ->ArgName("pile")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(StepScene, PlainRaw)
    ->Name("BM_StepBodiesAndTriggersPlainBullet")
    ->ArgName("pile")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);

// The layer and Bullet alone stepped in turn, so a busy machine slows both alike; the counters are
// the ratios, against tuned Bullet (the like-for-like comparison) and plain Bullet.
void BM_LayerAgainstRawBullet(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    LayerScene layer(kind);
    RawScene tuned(kind, true);
    RawScene plain(kind, false);
    double layerSeconds = 0, tunedSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        layer.Step();
        const auto t1 = std::chrono::steady_clock::now();
        tuned.Step();
        const auto t2 = std::chrono::steady_clock::now();
        plain.Step();
        const auto t3 = std::chrono::steady_clock::now();
        layerSeconds += std::chrono::duration<double>(t1 - t0).count();
        tunedSeconds += std::chrono::duration<double>(t2 - t1).count();
        plainSeconds += std::chrono::duration<double>(t3 - t2).count();
        if (layer.PassEnded()) {
            layer.NewPass();
            tuned.NewPass();
            plain.NewPass();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["layer_us"] = layerSeconds * 1e6 / n;
    state.counters["raw_us"] = tunedSeconds * 1e6 / n;
    state.counters["plain_us"] = plainSeconds * 1e6 / n;
    state.counters["layer_over_raw"] = tunedSeconds > 0 ? layerSeconds / tunedSeconds : 0;
    state.counters["layer_over_plain"] = plainSeconds > 0 ? layerSeconds / plainSeconds : 0;
    state.counters["layer_hits"] = static_cast<double>(layer.Hits());
    state.counters["raw_hits"] = static_cast<double>(tuned.Hits());
    state.counters["plain_hits"] = static_cast<double>(plain.Hits());
}
BENCHMARK(BM_LayerAgainstRawBullet)
    ->ArgName("pile")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);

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
