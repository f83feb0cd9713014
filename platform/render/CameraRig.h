#pragma once
#include "platform/core/Math.h"
#include "platform/core/SceneModule.h"

namespace rs {

class Camera;
class Scene;
class Transform;
class VirtualCamera;

// Moves the main camera to the live virtual camera, the active one with the highest priority
// (the first made, among equals). When the live camera changes, the main camera blends from the
// outgoing camera to the new one over blendTime with a smooth ease; both keep following their
// targets meanwhile, so a blend between two cameras on a running target neither lags nor
// overshoots. A change during a blend starts from where the camera is, held relative to the new
// camera's follow target. The first live camera is taken at once. Runs after the after-movement
// step, headless as well.
class CameraRig : public SceneModule {
  public:
    explicit CameraRig(Scene& scene) : scene_(scene) {}

    float blendTime = 0.8f;

    VirtualCamera* Live() const { return live_; }
    bool IsBlending() const { return blending_; }

    // Shakes the main camera about where the rig puts it: `amplitude` metres across and up at
    // first, fading to nothing over `duration` seconds. A shake during another keeps the stronger
    // of the two (they never add up); the camera ends exactly where the rig puts it.
    void Shake(float amplitude, float duration);
    // How far the shake moves the camera this frame (zero when none runs).
    Vec3 ShakeOffset() const { return shakeOffset_; }
    // Whether a shake is under way.
    bool Shaking() const { return shakeClock_ < shakeDuration_; }

    void AfterLateUpdate(float dt) override;
    void OnObjectDestroyed(Object& object) override;

  private:
    VirtualCamera* PickLive() const;
    void Place(Camera& camera, VirtualCamera* next, float dt);
    // The point a camera's placement moves with: its follow target, else the world origin.
    static Vec3 Anchor(const VirtualCamera& v);
    // Adds this frame's shake to the camera the rig has just placed.
    void ApplyShake(Transform& t, float dt);

    Scene& scene_;
    VirtualCamera* live_ = nullptr;
    bool hadLive_ = false;
    bool blending_ = false;
    float blendClock_ = 0;
    VirtualCamera* from_ = nullptr;  // the outgoing camera, while it is there to follow
    Vec3 fromOffset_{0, 0, 0};       // the start of the blend relative to the new camera's anchor
    Quat fromRotation_{1, 0, 0, 0};
    float fromFov_ = 60;
    float shakeAmplitude_ = 0, shakeDuration_ = 0, shakeClock_ = 0;
    Vec3 shakeOffset_{0, 0, 0};
};

}  // namespace rs
