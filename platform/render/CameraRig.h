#pragma once
#include "platform/core/Math.h"
#include "platform/core/SceneModule.h"

namespace rs {

class Scene;
class VirtualCamera;

// Moves the main camera to the live virtual camera, the active one with the highest priority
// (the first made, among equals). When the live camera changes, the main camera blends from where
// it is to the new one over blendTime with a smooth ease; the first live camera is taken at once.
// Runs after the after-movement step, headless as well.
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

    Scene& scene_;
    VirtualCamera* live_ = nullptr;
    bool hadLive_ = false;
    bool blending_ = false;
    float blendClock_ = 0;
    Vec3 fromPosition_{0, 0, 0};
    Quat fromRotation_{1, 0, 0, 0};
    float fromFov_ = 60;
};

}  // namespace rs
