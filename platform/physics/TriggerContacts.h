#pragma once
// Engine side of the physics: which pairs may touch, and the bookkeeping of trigger contacts.
// Include only from physics sources.
#include <cstdint>
#include <vector>

#include "platform/physics/DynamicsWorld.h"

namespace rs {

class Collider;
class Object;

class TriggerContacts {
  public:
    explicit TriggerContacts(btDiscreteDynamicsWorld& world);
    TriggerContacts(const TriggerContacts&) = delete;
    TriggerContacts& operator=(const TriggerContacts&) = delete;

    // A pair can report when both can be touched, one of them is a trigger, at least one has a rigid
    // body (not the same one), and someone listens: a behaviour on either side (on the collider's
    // object, or on its body's) takes trigger calls.
    static bool Qualifies(const Collider& a, const Collider& b);
    // The broadphase's filter: solid pairs by Bullet's rule (a dynamic body meets anything), pairs
    // with a trigger when they may qualify.
    static bool MayPair(const btCollisionObject& a, const btCollisionObject& b);
    // The collider behind a collision object; `child` is the index of a compound's child (or -1).
    static Collider* ColliderOf(const btCollisionObject& o, int child);

    // A collider that moved by its velocity during the step, from `from` to `to`: every volume on
    // the way is touched, so fast bullets cannot pass through thin targets.
    void Sweep(Collider& c, const btTransform& from, const btTransform& to);
    void Forget(const Collider& c);
    // Finds the pairs touching after the step and those that began.
    void Detect();
    // Tells the behaviours of both sides of every pair that began, in order of object ids.
    void Dispatch();
    std::size_t TouchingCount() const { return previous_.size(); }

  private:
    struct Touch {
        std::uint64_t key;
        Collider* a;
        Collider* b;
    };
    struct Begin {
        Collider* a;  // the side with the lower object id
        Collider* b;
        std::uint32_t serialA, serialB;
        std::uint64_t idA, idB;
    };
    struct Swept {
        Collider* c;
        btTransform from;
        btTransform to;
    };
    class SweepHits;

    void AddTouch(Collider* a, Collider* b);
    void Narrow(btBroadphasePair& pair);
    void RunSweeps();
    void FindBegins();
    static bool StillValid(const Begin& e);
    static void NotifyObject(Object& o, Collider& other, const Begin& e);
    static void NotifySide(Collider& self, Collider& other, const Begin& e);

    btDiscreteDynamicsWorld& world_;
    btManifoldArray manifolds_;
    btAlignedObjectArray<const btDbvtNode*> sweepStack_;  // kept between sweeps: no allocation each
    std::vector<Swept> sweeps_;
    std::vector<Touch> touches_;
    std::vector<std::uint64_t> previous_;
    std::vector<std::uint64_t> current_;
    std::vector<Begin> begins_;
    std::vector<Begin> dispatching_;
};

}  // namespace rs
