#include "game/player/CameraRigManager.h"

#include "game/level/LevelContext.h"
#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/render/VirtualCamera.h"

namespace rs {

void CameraRigManager::Awake() {
    LevelContext::Of(*this).cameras.Join(*this);
}

void CameraRigManager::OnDestroy() {
    LevelContext::Of(*this).cameras.Leave(*this);
}

void CameraRigManager::SetCam(int camNumber) {
    for (std::size_t i = 0; i < _cameras.size(); ++i) {
        if (!_cameras[i]) {
            Log::Printf("camera slot %zu of the camera manager is empty", i);
            continue;
        }
        _cameras[i]->priority = static_cast<int>(i) == camNumber ? 11 : 0;
    }
}

RS_LEVEL_ROLE(CameraRigManager, "the camera rig", ToPlay);

RS_REGISTER_COMPONENT(CameraRigManager) {
    type.Field("_cameras", &CameraRigManager::_cameras).Rule([](const CameraRigManager& m, SetupReport& r) {
        // 0 the start view, 1 the run view, 2 the finish view.
        r.RequireCount(m._cameras.size(), 3, "_cameras");
        for (std::size_t i = 0; i < m._cameras.size(); ++i)
            r.Require(m._cameras[i] != nullptr, "_cameras", "camera " + std::to_string(i) + " is empty");
    });
}

}  // namespace rs
