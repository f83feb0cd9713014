// Bullet's inline btBoxShape::getPlane, compiled here for the box's vtable, trips g++'s
// maybe-uninitialized analysis (a default case that only asserts).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/io/FieldRegistry.h"
#include "platform/physics/BulletMath.h"

namespace rs {

// Made and destroyed here only, so Bullet's inline shape code is compiled once.
BoxCollider::BoxCollider() = default;
BoxCollider::~BoxCollider() = default;

RS_REGISTER_COMPONENT(BoxCollider) {
    type.Base<Collider>().Field("size", &BoxCollider::size);
}

// What the constructor of a box with these half sizes and this margin leaves.
void BoxCollider::Box::Resize(const btVector3& half, float margin) {
    m_collisionMargin = margin;
    m_implicitShapeDimensions = half - btVector3(margin, margin, margin);
}

bool BoxCollider::FitShape(const Vec3& scale, float& smallestExtent) {
    const Vec3 half = glm::abs(size) * scale * 0.5f;
    smallestExtent = std::min(half.x, std::min(half.y, half.z));
    if (smallestExtent <= 1e-6f) {
        LogNoSize("box collider");
        return false;
    }
    // Bullet rounds box edges by the margin; keep it well inside thin boxes.
    box_.Resize(ToBt(half), std::min(0.04f, smallestExtent * 0.2f));
    return true;
}

void BoxCollider::SetSize(const Vec3& value) {
    size = value;
    FieldsChanged();
}

}  // namespace rs
