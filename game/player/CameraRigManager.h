#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace rs {

class VirtualCamera;

// Switches the scene's virtual cameras (0 start view, 1 run view, 2 finish view) by priority; the
// camera rig makes the highest one live and blends to it.
class CameraRigManager : public Behaviour {
  public:
    std::vector<VirtualCamera*> cameras;

    void Awake() override;
    void OnDestroy() override;
    void SetCamera(int camera);
};

}  // namespace rs
