#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class btEmptyShape;
class btTransform;
class btVector3;

namespace rs {

class Collider;
class PhysicsWorld;

// A body moved by the physics world (dynamic) or by its transform (kinematic). Its shape is made of
// the solid colliders on its object and on descendants that have no body of their own. A body with
// no solid collider takes the shape of a trigger on its own object (a bullet), so it is one object
// in the world. A body with no touchable collider at all (an ended bullet drifting on) stays out
// of Bullet's world, which it could not meet anyway, and is moved by its velocity as Bullet would
// move it. Its Bullet objects are made once and kept while it is inactive.
class Rigidbody : public Component {
  public:
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7;  // radians per second; spins are capped here
    // Debris (a spent case, a dropped bullet, a broken piece): once it has come to rest where the
    // camera has passed it, it leaves the dynamics world, lying where it is, until code moves,
    // pushes or changes it. Nothing will touch it there, and nobody sees it again.
    bool settles = false;

    Rigidbody();
    ~Rigidbody() override;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vec3 velocity);
    // Puts a dynamic body to rest where it is: its motion is dropped and it sleeps until something
    // moves, pushes or touches it (a body nobody will see move again costs nothing while it waits).
    void Sleep();
    bool IsSleeping() const;
    // Out of the dynamics world where it settled (see `settles`).
    bool IsSettled() const { return settled_; }
    // Turning kinematic on drops the body's motion; a kinematic body follows its transform. Bullet
    // takes the change at the next step, so turning it on and at once off again costs nothing.
    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return isKinematic; }
    void SetUseGravity(bool use);
    bool UsesGravity() const { return useGravity; }
    // The other settings, changed while the body is in the world (a direct write of the field is
    // read while the body is awake or when it next moves).
    void SetMass(float value);
    void SetDrag(float value);
    void SetAngularDrag(float value);
    void SetMaxAngularVelocity(float value);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre`, with a strength falling linearly from `force` at the centre to zero
    // at `radius`; nothing beyond it. `upwardsModifier` lowers the centre for the direction only.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void OnActiveChanged(bool activeInHierarchy) override;
    void OnTriggerListenersChanged() override;

    // Engine side.
    static constexpr int kBulletTag = 2;  // user index of the rigid body's collision object
    enum class ShapeKind : std::uint8_t { Empty, Solids, Trigger };
    bool InWorld() const { return world_ != nullptr; }
    btRigidBody* Bullet() const { return body_.get(); }
    bool IsAwakeInBullet() const;
    ShapeKind ShapeInWorld() const { return kind_; }
    Collider* Representative() const { return representative_; }
    // The collider a contact on this body belongs to (`child`: the compound's child, or -1).
    Collider* ColliderAt(int child) const;
    // Whether a behaviour on this object or on one of its solids' objects takes trigger calls.
    bool SolidsListen() const { return solidsListen_; }
    // The layer the body touches as (its first solid's, or the trigger's it stands for).
    std::uint32_t LayerBit() const { return layerBit_; }
    std::uint32_t LayerMask() const { return layerMask_; }

  private:
    friend class PhysicsWorld;
    friend class Collider;
    void Join(PhysicsWorld& world);
    void Leave();
    void Attach(Collider& c);
    void Detach(Collider& c);
    void Reshape();  // which collider goes where, after a change of one of them
    void UseShape(btCollisionShape* shape, ShapeKind kind);
    void RebuildCompound();
    void ChildResized(const Collider& c);
    void UpdateChildPose(const Collider& c);  // a solid on a descendant that moved
    btTransform ChildPose(const Collider& c) const;
    void RepairPairs();
    void RefreshListens();  // SolidsListen, after a change of solids or of listeners
    void ApplySettings();   // designer fields changed since the last step
    void ApplyKind();
    void ApplyMass();
    void SyncBefore(float step);             // teleports moved by code, pending accelerations
    void AfterStep(float step);              // dynamic bodies: pose to the transform, bounds, sweeps
    void SetInBullet(bool in);               // joins or leaves Bullet's world
    void Drift(float step);                  // a dynamic body outside Bullet's world moves by its velocity
    void Coast(btRigidBody& b, float step);  // the move alone, without a turn
    void Push(btRigidBody& b, float step);   // forces, gravity, damping and spin, then the move
    void WriteBack();
    void Settle();  // at rest and out of sight: out of Bullet's world until moved or woken
    void Bounds(btVector3& low, btVector3& high) const;  // as the broadphase holds them
    float EffectiveMass() const;
    void DropMotion();

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;  // made at the first join, kept until the component goes
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btEmptyShape> empty_;
    RecycledVector<Collider*> attached_;  // colliders that belong to this body, in the order they came
    RecycledVector<Collider*> solids_;    // those in the shape, in the order of the compound's children
    Collider* representative_ = nullptr;
    std::uint32_t layerBit_ = 1;
    std::uint32_t layerMask_ = 0xffffffffu;
    btCollisionShape* shape_ = nullptr;
    ShapeKind kind_ = ShapeKind::Empty;
    Vec3 velocity_{0, 0, 0};  // kept while kinematic or out of the world
    Vec3 angularVelocity_{0, 0, 0};
    Vec3 pendingAngularAcceleration_{0, 0, 0};
    Vec3 appliedGravity_{0, 0, 0};
    Vec3 stepStartPosition_{0, 0, 0};  // where the step began (after code moves)
    float stepStartBasis_[3][3] = {};  // and its rotation, as Bullet held it (read only for a sweep)
    Mat4 syncedMatrix_{0.0f};
    PoseWatch syncedPose_;  // the transform as it was when syncedMatrix_ was last compared
    // What Bullet's damping keeps of each velocity in a step, for the damping and step it was
    // worked out for (the same power Bullet takes, taken once instead of every step).
    struct DampingKeep {
        float linearDamping = -1, angularDamping = -1, step = -1;
        float linear = 1, angular = 1;
    } dampingKeep_;
    float appliedMass_ = -1;
    float appliedDrag_ = -1;
    float appliedAngularDrag_ = -1;
    bool appliedKinematic_ = false;
    bool syncWanted_ = false;  // moved, or its settings changed, since the last step looked at it
    bool solidsListen_ = false;
    bool wasMoving_ = false;   // awake at the last step
    bool settled_ = false;     // left Bullet's world at rest (see `settles`)
    bool outOfReach_ = false;  // left Bullet's world below all else (PhysicsWorld::CheckReach)
    bool turned_ = true;       // the last step may have turned the body (false: a drift without spin)
    bool inBullet_ = false;    // in Bullet's world: while in the physics world and shaped (not Empty)
};

}  // namespace rs
