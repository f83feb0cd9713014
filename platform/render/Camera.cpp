/*
 * Builds a camera's view and projection matrices and carries world points through them to
 * viewport, screen pixels and canvas units. The world conversions all go through
 * WorldToViewportPoint, and the window size is read on each call, so a resize takes effect at
 * once.
 */
#include "platform/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/io/FieldRegistry.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ScreenLayout.h"

namespace rs {

Camera::~Camera() {
    if (listed_) RenderWorld::Unlist(scene(), &RenderWorld::cameras, this);
}

void Camera::OnAttached() {
    scene().Module<RenderWorld>().cameras.Add(this);
    listed_ = true;
}

Camera* Camera::Main() {
    Scene* s = SceneManager::ActiveScene();
    if (!s) return nullptr;
    RenderWorld* w = s->FindModule<RenderWorld>();
    if (!w) return nullptr;
    for (Camera* c : w->cameras.items)
        if (c->enabled && !c->IsRemoved() && c->object().ActiveInHierarchy() &&
            c->object().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

Mat4 Camera::ViewMatrix() const {
    const Vec3 p = transform().Position();
    const Quat r = transform().Rotation();
    return glm::lookAtLH(p, p + r * Vec3(0, 0, 1), r * Vec3(0, 1, 0));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // The clamp keeps the tangent of the half angle finite and above zero; an aspect of zero or
    // less becomes 1.
    return glm::perspectiveLH_NO(Clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad, aspect > 0 ? aspect : 1.0f,
                                 nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec2 screen = Input::ScreenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    const Vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * Vec4(world, 1.0f);
    const float depth = glm::dot(world - transform().Position(), transform().Forward());
    // In the camera's own plane w is near zero and the division would blow up; the screen centre
    // stands in, while depth stays true.
    if (std::abs(clip.w) < 1e-6f) return {0.5f, 0.5f, depth};
    // A clip.x / clip.w of 0.5 gives (0.5 + 1) * 0.5 = 0.75, which is pixel 1440 in a window 1920
    // wide. Behind the camera w is negative and mirrors x and y, so callers have to check z.
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, depth};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Vec2 screen = Input::ScreenSize();
    return {v.x * screen.x, v.y * screen.y, v.z};
}

Vec2 Camera::ScreenToViewportPoint(Vec2 s) const {
    const Vec2 screen = Input::ScreenSize();
    return {screen.x > 0 ? s.x / screen.x : 0.0f, screen.y > 0 ? s.y / screen.y : 0.0f};
}

Vec2 Camera::WorldToCanvasPoint(Vec3 world) const {
    const Camera* main = Main();
    const Camera& cam = main ? *main : *this;
    const Vec3 v = cam.WorldToViewportPoint(world);
    // Depth is dropped here, so the result alone cannot tell a point behind the camera from one in
    // front.
    return ViewportToCanvasPoint({v.x, v.y}, Input::ScreenSize());
}

RS_REGISTER_COMPONENT(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("enabled", &Camera::enabled);
}

}  // namespace rs
