#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/io/FieldRegistry.h"
#include "platform/physics/BulletMath.h"

namespace rs {

RS_REGISTER_COMPONENT(BoxCollider) {
    type.Base<Collider>().Field("size", &BoxCollider::size);
}

std::unique_ptr<btConvexShape> BoxCollider::MakeShape(const Vec3& scale, float& smallestExtent) const {
    const Vec3 half = glm::abs(size) * scale * 0.5f;
    smallestExtent = std::min(half.x, std::min(half.y, half.z));
    if (smallestExtent <= 1e-6f) {
        LogNoSize("box collider");
        return nullptr;
    }
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet rounds box edges by the margin; keep it well inside thin boxes.
    box->setMargin(std::min(0.04f, smallestExtent * 0.2f));
    return box;
}

}  // namespace rs
