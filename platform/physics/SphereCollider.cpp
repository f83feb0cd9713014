#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/io/FieldRegistry.h"
#include "platform/physics/BulletMath.h"

namespace rs {

RS_REGISTER_COMPONENT(SphereCollider) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

std::unique_ptr<btConvexShape> SphereCollider::MakeShape(const Vec3& scale, float& smallestExtent) const {
    const float r = std::abs(radius) * std::max(scale.x, std::max(scale.y, scale.z));
    smallestExtent = r;
    if (r <= 1e-6f) {
        LogNoSize("sphere collider");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

}  // namespace rs
