#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rs {

// A camera placement for the camera rig. With `follow` it sits at follow's position + followOffset
// (world axes), else at its own transform; with `lookAt` it turns to look at that transform's
// position + lookAtOffset (world axes), else it keeps its own rotation. The active one with the
// highest priority is live.
class VirtualCamera : public Component {
  public:
    ~VirtualCamera() override;

    int priority = 10;
    Transform* follow = nullptr;
    Transform* lookAt = nullptr;
    Vec3 followOffset{0, 5, -8};
    Vec3 lookAtOffset{0, 0, 0};
    float fieldOfView = 60;

    Vec3 DesiredPosition() const;
    Quat DesiredRotation() const;

    void OnAttached() override;

  private:
    bool listed_ = false;
};

}  // namespace rs
