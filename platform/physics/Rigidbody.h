#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"

class btRigidBody;
class btCompoundShape;
class btEmptyShape;
class btTransform;

namespace rs {

class Collider;
class PhysicsWorld;

// A body moved by the physics world (dynamic) or by its transform (kinematic). Its shape is made of
// the solid colliders on its object and on descendants that have no body of their own.
class Rigidbody : public Component {
  public:
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7;  // radians per second; spins are capped here

    Rigidbody();
    ~Rigidbody() override;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vec3 velocity);
    // Turning kinematic on drops the body's motion; a kinematic body follows its transform.
    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return isKinematic; }
    void SetUseGravity(bool use);
    bool UsesGravity() const { return useGravity; }

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre`, with a strength falling linearly from `force` at the centre to zero
    // at `radius`; nothing beyond it. `upwardsModifier` lowers the centre for the direction only.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void OnActiveChanged(bool activeInHierarchy) override;

    // Engine side.
    bool InWorld() const { return world_ != nullptr; }
    btRigidBody* Bullet() const { return body_.get(); }
    bool IsAwakeInBullet() const;

  private:
    friend class PhysicsWorld;
    friend class Collider;
    void Join(PhysicsWorld& world);
    void Leave();
    void Insert();    // into the dynamics world with the filter for its kind
    void Reinsert();  // after a change of kind or shape type
    void AddSolid(Collider& c);
    void RemoveSolid(Collider& c);
    void UpdateChildPose(const Collider& c);  // a solid on a descendant that moved
    btTransform ChildPose(const Collider& c) const;
    void RebuildShape();
    void ApplySettings();  // designer fields changed since the last step
    void ApplyKind();
    void ApplyMass();
    void SyncBefore(float step);  // teleports moved by code, pending accelerations
    void WriteBack();             // dynamic bodies: pose to the transform
    float EffectiveMass() const;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btEmptyShape> empty_;
    std::vector<Collider*> solids_;
    Vec3 velocity_{0, 0, 0};  // kept while kinematic or out of the world
    Vec3 angularVelocity_{0, 0, 0};
    Vec3 pendingAngularAcceleration_{0, 0, 0};
    Vec3 appliedGravity_{0, 0, 0};
    Mat4 syncedMatrix_{0.0f};
    float appliedMass_ = -1;
    float appliedDrag_ = -1;
    float appliedAngularDrag_ = -1;
    bool appliedKinematic_ = false;
    bool usingCompound_ = false;
};

}  // namespace rs
