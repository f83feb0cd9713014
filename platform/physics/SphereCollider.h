#pragma once
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"

namespace rs {

// A sphere around `center`; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    SphereCollider();
    ~SphereCollider() override;
    void SetRadius(float value);

    Vec3 LocalHalfSize() const override { return Vec3(std::abs(radius)); }
    btConvexShape& Shape() override { return sphere_; }

  protected:
    bool FitShape(const Vec3& scale, float& smallestExtent) override;
    Vec4 ShapeKey() const override { return Vec4(radius, 0, 0, 0); }

  private:
    btSphereShape sphere_{0.5f};  // resized in place
};

}  // namespace rs
