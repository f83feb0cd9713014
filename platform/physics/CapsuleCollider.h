#pragma once
#include "platform/physics/Collider.h"

namespace rs {

// A capsule around `center` along a local axis (0 x, 1 y, 2 z); `height` includes both caps.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

  protected:
    std::unique_ptr<btConvexShape> MakeShape(const Vec3& scale, float& smallestExtent) const override;
    Vec4 ShapeKey() const override { return Vec4(radius, height, static_cast<float>(direction), 0); }
};

}  // namespace rs
