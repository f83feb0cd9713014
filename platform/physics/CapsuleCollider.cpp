/*
 * Fits a capsule to its fields and the object's scale, keeping one Bullet shape that is resized in
 * place. The setters only store a field and mark the collider as changed; Collider::Fit calls
 * FitShape later with a non-negative scale.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/BulletMath.h"

namespace rs {

// Made and destroyed here only, so Bullet's inline shape code is compiled once.
CapsuleCollider::CapsuleCollider() = default;
CapsuleCollider::~CapsuleCollider() = default;

RS_REGISTER_COMPONENT(CapsuleCollider) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction, FieldRange{0, 2});
}

// What the constructors of Bullet's capsules along x, y and z leave.
void CapsuleCollider::Capsule::Resize(float capRadius, float cylinder, int axis) {
    m_upAxis = axis;
    m_collisionMargin = capRadius;
    m_implicitShapeDimensions.setValue(capRadius, capRadius, capRadius);
    // Written after the fill, which also set this entry; the axis entry holds half the cylinder
    // without its caps.
    m_implicitShapeDimensions[axis] = 0.5f * cylinder;
}

bool CapsuleCollider::FitShape(const Vec3& scale, float& smallestExtent) {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        Log::Printf("capsule collider on '%s' has direction %d; using 1 (y)", object().name().c_str(),
                    direction);
        axis = 1;
    }
    const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
    const float r = std::abs(radius) * std::max(scale[a1], scale[a2]);
    const float length = std::abs(height) * scale[axis];
    smallestExtent = r;
    if (r <= 1e-6f) {
        LogNoSize("capsule collider");
        return false;
    }
    // The height includes both caps, so they come off the length: radius 0.5 and height 2 at scale
    // 1 leave a cylinder of 1. At scale (2, 1, 1) along y, r is 1 and the cylinder 0, a sphere.
    capsule_.Resize(r, std::max(0.0f, length - 2 * r), axis);
    return true;
}

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    FieldsChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    FieldsChanged();
}

void CapsuleCollider::SetDirection(int value) {
    direction = value;
    FieldsChanged();
}

}  // namespace rs
