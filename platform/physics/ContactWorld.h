#pragma once
// Engine side of the physics: the collision world where every touchable collider has a volume,
// and the bookkeeping of trigger pairs. Include only from physics sources.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletMath.h"

namespace rs {

class Collider;
class Object;

class ContactWorld {
  public:
    ContactWorld();
    ~ContactWorld();
    ContactWorld(const ContactWorld&) = delete;
    ContactWorld& operator=(const ContactWorld&) = delete;

    // A pair can report when one of them is a trigger and at least one has a rigid body (not the
    // same one).
    static bool Qualifies(const Collider& a, const Collider& b);

    void Add(Collider& c);
    void Remove(Collider& c);
    // The collider's volume was moved from `previous`; fast movers are swept in the next Detect.
    void Moved(Collider& c, const btTransform& previous);
    // Finds the pairs touching now or passed through during the step, and those that began.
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
    struct Sweep {
        Collider* c;
        btTransform from;
        btTransform to;
    };
    class PairFilter;
    class SweepHits;

    void AddTouch(Collider* a, Collider* b);
    void RunSweeps();
    static bool StillValid(const Begin& e);
    static void NotifyObject(Object& o, Collider& other, const Begin& e);
    static void NotifySide(Collider& self, Collider& other, const Begin& e);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;
    std::unique_ptr<PairFilter> filter_;
    std::vector<Sweep> sweeps_;
    std::vector<Touch> touches_;
    std::vector<std::uint64_t> previous_;
    std::vector<std::uint64_t> current_;
    std::vector<Begin> begins_;
    std::vector<Begin> dispatching_;
};

}  // namespace rs
