#pragma once
#include "platform/physics/Collider.h"

namespace rs {

// A box of `size` (in the object's local units) around `center`.
class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};

  protected:
    std::unique_ptr<btConvexShape> MakeShape(const Vec3& scale, float& smallestExtent) const override;
    Vec4 ShapeKey() const override { return Vec4(size, 0.0f); }
};

}  // namespace rs
