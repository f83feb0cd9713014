#pragma once
#include <array>
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rs {

// A ribbon behind a moving object: the render world records the object's position each frame
// (while enabled and active) into a fixed ring of points, each living `time` seconds. The ribbon
// is `width` wide at the object and narrows and fades to its tail.
class TrailRenderer : public Component {
  public:
    static constexpr std::size_t kMaxPoints = 48;
    struct Point {
        Vec3 position;
        float age;
    };

    ~TrailRenderer() override;

    bool enabled = true;
    float time = 0.3f;
    float width = 0.1f;
    Color color{1, 1, 1, 0.8f};
    float minVertexDistance = 0.05f;

    void Clear() { count_ = 0; }
    std::size_t PointCount() const { return count_; }
    // Point i, 0 the oldest.
    const Point& PointAt(std::size_t i) const { return points_[(head_ + i) % kMaxPoints]; }

    void Record(float dt);
    void OnAttached() override;

  private:
    std::array<Point, kMaxPoints> points_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    bool listed_ = false;
};

}  // namespace rs
