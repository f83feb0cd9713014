#pragma once
#include "platform/core/Math.h"
#include "platform/core/SceneModule.h"

namespace rs {

class Camera;
class Scene;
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

    void AfterLateUpdate(float dt) override;
    void OnObjectDestroyed(Object& object) override;

  private:
    VirtualCamera* PickLive() const;
    void Place(Camera& camera, VirtualCamera* next, float dt);
    // The point a camera's placement moves with: its follow target, else the world origin.
    static Vec3 Anchor(const VirtualCamera& v);

    Scene& scene_;
    VirtualCamera* live_ = nullptr;
    bool hadLive_ = false;
    bool blending_ = false;
    float blendClock_ = 0;
    VirtualCamera* from_ = nullptr;  // the outgoing camera, while it is there to follow
    Vec3 fromOffset_{0, 0, 0};       // the start of the blend relative to the new camera's anchor
    Quat fromRotation_{1, 0, 0, 0};
    float fromFov_ = 60;
};

}  // namespace rs
