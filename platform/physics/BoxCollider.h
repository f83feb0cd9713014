#pragma once
#include <btBulletCollisionCommon.h>

#include "platform/physics/Collider.h"

namespace rs {

// A box of `size` (in the object's local units) around `center`.
class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};

    BoxCollider();
    ~BoxCollider() override;
    void SetSize(const Vec3& value);

    Vec3 LocalHalfSize() const override { return glm::abs(size) * 0.5f; }
    btConvexShape& Shape() override { return box_; }

  protected:
    bool FitShape(const Vec3& scale, float& smallestExtent) override;
    Vec4 ShapeKey() const override { return Vec4(size, 0.0f); }

  private:
    // Bullet's box, resized in place.
    class Box : public btBoxShape {
      public:
        Box() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
        void Resize(const btVector3& half, float margin);
    };
    Box box_;
};

}  // namespace rs
