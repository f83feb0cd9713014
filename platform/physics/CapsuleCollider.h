#pragma once
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"

namespace rs {

// A capsule around `center` along a local axis (0 x, 1 y, 2 z); `height` includes both caps.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    CapsuleCollider();
    ~CapsuleCollider() override;
    void SetRadius(float value);
    void SetHeight(float value);
    void SetDirection(int value);

    Vec3 LocalHalfSize() const override {
        Vec3 half(std::abs(radius));
        if (direction >= 0 && direction <= 2)
            half[direction] = std::max(std::abs(radius), std::abs(height) / 2);
        return half;
    }
    btConvexShape& Shape() override { return capsule_; }

  protected:
    bool FitShape(const Vec3& scale, float& smallestExtent) override;
    Vec4 ShapeKey() const override { return Vec4(radius, height, static_cast<float>(direction), 0); }

  private:
    // Bullet's capsule, resized (and turned to another axis) in place.
    class Capsule : public btCapsuleShape {
      public:
        Capsule() : btCapsuleShape(0.5f, 1.0f) {}
        void Resize(float capRadius, float cylinder, int axis);
    };
    Capsule capsule_;
};

}  // namespace rs
