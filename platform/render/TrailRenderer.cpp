/*
 * Keeps an object's recent positions in a ring where head_ is the oldest point and count_ the
 * number in use. Record ages and expires points before deciding whether to add one, so a disabled
 * or inactive trail still runs out.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Object.h"
#include "platform/io/FieldRegistry.h"
#include "platform/render/RenderWorld.h"

namespace rs {

TrailRenderer::~TrailRenderer() {
    if (listed_) RenderWorld::Unlist(scene(), &RenderWorld::trails, this);
}

void TrailRenderer::OnAttached() {
    scene().Module<RenderWorld>().trails.Add(this);
    listed_ = true;
}

void TrailRenderer::Record(float dt) {
    for (std::size_t i = 0; i < count_; ++i) points_[(head_ + i) % kMaxPoints].age += dt;
    // Points are stored in order of age, so the loop can stop at the first one young enough.
    while (count_ > 0 && points_[head_].age > time) {  // the oldest points expire
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    if (!enabled || !object().ActiveInHierarchy()) return;
    const Vec3 p = transform().Position();
    if (count_ > 0) {
        const Point& newest = PointAt(count_ - 1);
        if (glm::length(p - newest.position) < minVertexDistance) return;
    }
    if (count_ == kMaxPoints) {  // full: the oldest point makes room
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    // The index wraps: head_ 47 with count_ 3 writes slot 50 % 48 = 2.
    points_[(head_ + count_) % kMaxPoints] = Point{p, 0.0f};
    ++count_;
}

RS_REGISTER_COMPONENT(TrailRenderer) {
    type.Field("enabled", &TrailRenderer::enabled)
        .Field("time", &TrailRenderer::time)
        .Field("width", &TrailRenderer::width)
        .Field("color", &TrailRenderer::color)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance);
}

}  // namespace rs
