/*
 * Drives the scene's main camera from the live virtual camera, the active one with the highest
 * priority. After the late update it picks that camera, places the main camera, blending when the
 * choice has changed, and adds any shake. The scene is then given the resulting viewpoint. Blends
 * start from an offset to the new camera's follow target, so the starting point travels with that
 * target.
 */
#include "platform/render/CameraRig.h"

#include <cmath>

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
        // Strictly greater, so among equal priorities the one listed first stays live.
        if (!best || v->priority > best->priority) best = v;
    }
    return best;
}

Vec3 CameraRig::Anchor(const VirtualCamera& v) {
    return v.follow ? v.follow->Position() : Vec3(0.0f);
}

// Drops pointers to cameras on the dying object. A running blend goes on from the last saved
// offset, rotation and field of view.
void CameraRig::OnObjectDestroyed(Object& object) {
    if (live_ && &live_->object() == &object) live_ = nullptr;
    if (from_ && &from_->object() == &object) from_ = nullptr;
}

void CameraRig::AfterLateUpdate(float dt) {
    VirtualCamera* next = PickLive();
    Camera* cam = Camera::Main();
    if (!cam || &cam->scene() != &scene_) {
        // The choice is still recorded, so it does not count as a change when this scene has a
        // main camera again.
        live_ = next;
        return;
    }
    Place(*cam, next, dt);
    scene_.SetViewpoint(cam->transform().Position(), cam->transform().Forward());
}

void CameraRig::Place(Camera& camera, VirtualCamera* next, float dt) {
    Camera* cam = &camera;
    Transform& t = cam->transform();
    if (next != live_) {
        const bool first = !hadLive_;
        // A change in the middle of a blend has no single camera to leave, so the new blend starts
        // from where the view stands now.
        VirtualCamera* outgoing = blending_ ? nullptr : live_;
        live_ = next;
        if (!live_) return;
        hadLive_ = true;
        blending_ = !first && blendTime > 0;
        blendClock_ = 0;
        from_ = outgoing;
        fromOffset_ = t.Position() - Anchor(*live_);
        fromRotation_ = t.Rotation();
        fromFov_ = cam->fieldOfView;
    }
    if (!live_) return;
    const Vec3 toPos = live_->DesiredPosition();
    const Quat toRot = live_->DesiredRotation();
    if (blending_) {
        if (from_ && from_->object().ActiveInHierarchy() && !from_->IsRemoved()) {
            // Keep the outgoing camera's placement as it moves on; held as an offset, it stays
            // good should that camera go away before the blend ends.
            fromOffset_ = from_->DesiredPosition() - Anchor(*live_);
            fromRotation_ = from_->DesiredRotation();
            fromFov_ = from_->fieldOfView;
        }
        blendClock_ += dt;
        const float u = Clamp01(blendClock_ / blendTime);
        // Eases in and out, with no jump in speed at either end: u = 0.25 gives 0.0625 * 2.5 =
        // 0.156.
        const float e = u * u * (3.0f - 2.0f * u);
        t.SetPosition(glm::mix(Anchor(*live_) + fromOffset_, toPos, e));
        t.SetRotation(glm::normalize(glm::slerp(fromRotation_, toRot, e)));
        cam->fieldOfView = Lerp(fromFov_, live_->fieldOfView, e);
        if (u >= 1.0f) {
            blending_ = false;
            from_ = nullptr;
        }
    } else {
        t.SetPosition(toPos);
        t.SetRotation(toRot);
        cam->fieldOfView = live_->fieldOfView;
    }
    // Must come last: both branches have just set the position afresh, so the shake's offset does
    // not build up from frame to frame.
    ApplyShake(t, dt);
}

void CameraRig::Shake(float amplitude, float duration) {
    // Written as negations so that NaN is turned away as well.
    if (!(amplitude > 0.0f) || !(duration > 0.0f)) return;
    const float left =
        shakeClock_ < shakeDuration_ ? shakeAmplitude_ * (1.0f - shakeClock_ / shakeDuration_) : 0.0f;
    // A shake of amplitude 1 over 2 seconds has 0.5 left after one second: a new 0.4 is ignored,
    // and 0.6 takes over with a fresh clock.
    if (amplitude < left) return;  // the running shake is the stronger
    shakeAmplitude_ = amplitude;
    shakeDuration_ = duration;
    shakeClock_ = 0;
}

void CameraRig::ApplyShake(Transform& t, float dt) {
    shakeOffset_ = Vec3(0.0f);
    if (shakeClock_ >= shakeDuration_) return;
    shakeClock_ += dt;
    const float fade = 1.0f - Clamp01(shakeClock_ / shakeDuration_);
    if (fade <= 0.0f) return;
    // Two sines of unrelated frequencies across and up the view: a jolt, the same on every run.
    const float a = shakeAmplitude_ * fade * fade;
    const float across = a * std::sin(shakeClock_ * 71.0f);
    const float up = 0.6f * a * std::sin(shakeClock_ * 53.0f + 1.3f);
    shakeOffset_ = t.Right() * across + t.Up() * up;
    t.SetPosition(t.Position() + shakeOffset_);
}

}  // namespace rs
