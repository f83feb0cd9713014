#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RecycledBlocks.h"

namespace rs {

class Object;
class Transform;

// Told when a transform's world pose is marked changed (by a set of its own, a parent's, or a new
// parent): what follows a pose (a physics world) looks again only at what was marked. Told once
// until the listener takes the report (ClearPoseReport), which it does when it looks at the pose.
class PoseListener {
  public:
    virtual void PoseMarked(Transform& t) = 0;

  protected:
    ~PoseListener() = default;
};

// Local position, rotation and scale of an object; the world pose follows the parent chain.
class Transform {
  public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return owner_; }

    // Local values.
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    // The Euler angles last given (so a turn past 90 degrees about x reads back as it was set),
    // else those of the rotation.
    Vec3 LocalEulerAngles() const { return hasEulerHint_ ? localEulerHint_ : QuatToEuler(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEulerAngles(const Vec3& degrees);
    void SetLocalScale(const Vec3& s);

    // World values.
    Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
    Quat Rotation() const;
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    const Mat4& LocalToWorld() const { return dirty_ ? MakeWorld() : world_; }
    // The inverse of LocalToWorld, kept until the pose changes; null when the pose is scaled to
    // zero on some axis (no inverse).
    const Mat4* WorldToLocal() const;

    // Moves by a vector in the object's own axes (rotation only).
    void TranslateLocal(const Vec3& delta);

    // Directions of the local axes in world space.
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    const RecycledVector<Transform*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    bool IsChildOf(const Transform& ancestor) const;

    // The one listener told when this transform's pose is marked changed (or none).
    void SetPoseListener(PoseListener* listener) {
        poseListener_ = listener;
        poseReported_ = false;
    }
    PoseListener* GetPoseListener() const { return poseListener_; }
    void ClearPoseReport() { poseReported_ = false; }
    // Reparents; with keepWorldPose the world position, rotation and (approximately) scale stay.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    std::size_t SiblingIndex() const;

  private:
    friend class PoseWatch;
    void MarkDirty();
    void Detach();
    const Mat4& MakeWorld() const;  // LocalToWorld of a dirty transform

    Object& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Vec3 localEulerHint_{0, 0, 0};
    bool hasEulerHint_ = false;
    Transform* parent_ = nullptr;
    PoseListener* poseListener_ = nullptr;
    RecycledVector<Transform*> children_;
    mutable Mat4 world_{1.0f};
    mutable bool dirty_ = true;
    mutable bool positionOnly_ = false;  // dirty by a change of the local position alone
    bool poseReported_ = false;          // the listener was told and has not looked since
    std::uint32_t marks_ = 0;            // times the world pose was marked changed (clean to dirty)
    mutable Mat4 inverse_{1.0f};
    mutable std::uint32_t inverseMarks_ = 0;  // marks_ when inverse_ was worked out
    mutable bool hasInverse_ = false;
    mutable bool singular_ = false;
};

// What a reader (a physics body or collider) last saw of a transform's world pose. Unchanged() is
// true only while the pose cannot differ from the one read at Seen(): the transform has not been
// marked changed since (by itself, a parent or a new parent). It spares comparing matrices.
class PoseWatch {
  public:
    bool Unchanged(const Transform& t) const { return seen_ && !t.dirty_ && t.marks_ == marks_; }
    // Call right after reading t.LocalToWorld().
    void Seen(const Transform& t) {
        seen_ = !t.dirty_;
        marks_ = t.marks_;
    }

  private:
    std::uint32_t marks_ = 0;
    bool seen_ = false;
};

}  // namespace rs
