#pragma once
#include "platform/physics/Collider.h"

namespace rs {

// A sphere around `center`; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

  protected:
    std::unique_ptr<btConvexShape> MakeShape(const Vec3& scale, float& smallestExtent) const override;
    Vec4 ShapeKey() const override { return Vec4(radius, 0, 0, 0); }
};

}  // namespace rs
