#include "platform/render/CameraRig.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/VirtualCamera.h"

namespace rs {

VirtualCamera* CameraRig::PickLive() const {
    RenderWorld* w = scene_.FindModule<RenderWorld>();
    if (!w) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : w->virtualCameras.items) {
        if (v->IsRemoved() || !v->object().ActiveInHierarchy()) continue;
        if (!best || v->priority > best->priority) best = v;
    }
    return best;
}

void CameraRig::OnObjectDestroyed(Object& object) {
    if (live_ && &live_->object() == &object) live_ = nullptr;
}

void CameraRig::AfterLateUpdate(float dt) {
    VirtualCamera* next = PickLive();
    Camera* cam = Camera::Main();
    if (!cam || &cam->scene() != &scene_) {
        live_ = next;
        return;
    }
    Transform& t = cam->transform();
    if (next != live_) {
        const bool first = !hadLive_;
        live_ = next;
        if (!live_) return;
        hadLive_ = true;
        blending_ = !first && blendTime > 0;
        blendClock_ = 0;
        fromPosition_ = t.Position();
        fromRotation_ = t.Rotation();
        fromFov_ = cam->fieldOfView;
    }
    if (!live_) return;
    const Vec3 toPos = live_->DesiredPosition();
    const Quat toRot = live_->DesiredRotation();
    if (blending_) {
        blendClock_ += dt;
        const float u = Clamp01(blendClock_ / blendTime);
        const float e = u * u * (3.0f - 2.0f * u);
        t.SetPosition(glm::mix(fromPosition_, toPos, e));
        t.SetRotation(glm::normalize(glm::slerp(fromRotation_, toRot, e)));
        cam->fieldOfView = Lerp(fromFov_, live_->fieldOfView, e);
        if (u >= 1.0f) blending_ = false;
        return;
    }
    t.SetPosition(toPos);
    t.SetRotation(toRot);
    cam->fieldOfView = live_->fieldOfView;
}

}  // namespace rs
