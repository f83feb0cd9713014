#include "platform/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"

namespace rs {

void Transform::MarkDirty() {
    // Told even when already marked: the listener may have looked since without reading the pose.
    if (poseListener_ && !poseReported_) {
        poseReported_ = true;
        poseListener_->PoseMarked(*this);
    }
    // Descendants of a wholly dirty transform are wholly dirty already (and told then; a listener
    // that looked at one since has read its pose, and so made its parents clean).
    if (dirty_ && !positionOnly_) return;
    if (!dirty_) ++marks_;
    dirty_ = true;
    positionOnly_ = false;
    for (Transform* c : children_) c->MarkDirty();
}

namespace {
// The very same value, bit for bit (0 and -0 differ, as they may in what is worked out from them).
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Setting a value the transform already holds changes nothing: the pose is not marked changed, so
// nothing that follows it (its children, a collider, a body) has anything to redo.
void Transform::SetLocalPosition(const Vec3& p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    // Clean, or only moved since the matrix was made: only its translation needs making again.
    const bool onlyPosition = !dirty_ || positionOnly_;
    dirty_ = false;
    MarkDirty();
    positionOnly_ = onlyPosition;
}
void Transform::SetLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    hasEulerHint_ = false;
    if (Same(n, localRotation_)) return;
    localRotation_ = n;
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
    localEulerHint_ = {Repeat360(degrees.x), Repeat360(degrees.y), Repeat360(degrees.z)};
    hasEulerHint_ = true;
}
void Transform::SetLocalScale(const Vec3& s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

const Mat4& Transform::MakeWorld() const {
    if (positionOnly_) {
        // The last column of the full product below, made the same way; the others still hold.
        const Vec3& t = localPosition_;
        if (parent_) {
            const Mat4& p = parent_->LocalToWorld();
            world_[3] = p[0] * t.x + p[1] * t.y + p[2] * t.z + p[3] * 1.0f;
        } else {
            world_[3] = Vec4(t, 1.0f);
        }
        dirty_ = false;
        positionOnly_ = false;
    } else {
        // Translation * rotation * scale, composed directly: the same values as the three matrix
        // products (each entry is one product of a rotation entry and a scale), without them.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        Mat4 local(1.0f);
        for (int c = 0; c < 3; ++c) local[c] = Vec4(r[c] * localScale_[c], 0.0f);
        local[3] = Vec4(localPosition_, 1.0f);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

Quat Transform::Rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

// Multiplies per axis and ignores rotation. Under a parent scaled (2, 1, 1), a child turned 90
// degrees about z reports 2 on x, although its x axis lies along the parent's unscaled y.
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

const Mat4* Transform::WorldToLocal() const {
    const Mat4& m = LocalToWorld();
    // Every change of the world pose marks the transform, so the marks say whether the inverse
    // still holds (a parent that never moves, such as a pool's, is inverted once).
    if (!hasInverse_ || inverseMarks_ != marks_) {
        singular_ = std::abs(glm::determinant(glm::mat3(m))) < 1e-12f;
        if (!singular_) inverse_ = glm::inverse(m);
        inverseMarks_ = marks_;
        hasInverse_ = true;
    }
    return singular_ ? nullptr : &inverse_;
}

void Transform::SetPosition(const Vec3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    const Mat4* inverse = parent_->WorldToLocal();
    if (!inverse) {
        // A parent scaled to zero: place by rotation and translation only.
        const Quat pr = parent_->Rotation();
        SetLocalPosition(glm::inverse(pr) * (p - parent_->Position()));
        return;
    }
    SetLocalPosition(Vec3(*inverse * Vec4(p, 1.0f)));
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::TranslateLocal(const Vec3& delta) {
    SetPosition(Position() + Rotation() * delta);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// Leaves the pose unmarked; SetParent does that once the new link is in place.
void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

std::size_t Transform::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<std::size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The pose and active state follow the parent chain, so they must be read before Detach.
    const Vec3 wp = Position();
    const Quat wr = Rotation();
    const Vec3 ws = LossyScale();
    const bool wasActive = owner_.ActiveInHierarchy();
    Detach();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    }
    dirty_ = false;
    MarkDirty();
    if (keepWorldPose) {
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1.0f);
        Vec3 ls;
        // World scale 6 under a parent of 2 gives local 3; a parent axis near zero keeps the old
        // local scale instead of dividing by it.
        for (int i = 0; i < 3; ++i) ls[i] = std::abs(ps[i]) > 1e-9f ? ws[i] / ps[i] : localScale_[i];
        SetLocalScale(ls);
        SetPosition(wp);
    }
    owner_.HierarchyChanged(wasActive);
}

}  // namespace rs
