/*
 * Sizes a Bullet sphere in place from the collider's radius and the object's scale, and refuses
 * one of almost no size.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/io/FieldRegistry.h"
#include "platform/physics/BulletMath.h"

namespace rs {

// Made and destroyed here only, so Bullet's inline shape code is compiled once.
SphereCollider::SphereCollider() = default;
SphereCollider::~SphereCollider() = default;

RS_REGISTER_COMPONENT(SphereCollider) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

bool SphereCollider::FitShape(const Vec3& scale, float& smallestExtent) {
    const float r = std::abs(radius) * std::max(scale.x, std::max(scale.y, scale.z));
    // Set before the size test, so the caller gets it on failure too. A radius of -0.5 at scale
    // (1, 2, 3) gives 0.5 * 3 = 1.5.
    smallestExtent = r;
    if (r <= 1e-6f) {
        LogNoSize("sphere collider");
        return false;
    }
    sphere_.setUnscaledRadius(r);
    return true;
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    FieldsChanged();
}

}  // namespace rs
