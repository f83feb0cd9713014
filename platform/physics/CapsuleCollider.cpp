#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/BulletMath.h"

namespace rs {

RS_REGISTER_COMPONENT(CapsuleCollider) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

std::unique_ptr<btConvexShape> CapsuleCollider::MakeShape(const Vec3& scale, float& smallestExtent) const {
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
        return nullptr;
    }
    const float cylinder = std::max(0.0f, length - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace rs
