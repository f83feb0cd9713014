/*
 * Selects one virtual camera by index by giving it the top priority and the others zero. The
 * manager joins its level's context on waking and leaves it on destruction, which is how
 * PlayerMovement finds it to ask for the finish view.
 */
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

void CameraRigManager::SetCamera(int camera) {
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        if (!cameras[i]) {
            Log::Printf("camera slot %zu of the camera manager is empty", i);
            continue;
        }
        // With three cameras, SetCamera(2) gives priorities 0, 0 and 11. An index that matches no
        // slot leaves every set camera at 0.
        cameras[i]->priority = static_cast<int>(i) == camera ? 11 : 0;
    }
}

RS_LEVEL_ROLE(CameraRigManager, "the camera rig", ToPlay);

RS_REGISTER_COMPONENT(CameraRigManager) {
    type.Field("_cameras", &CameraRigManager::cameras).Rule([](const CameraRigManager& m, SetupReport& r) {
        // 0 the start view, 1 the run view, 2 the finish view.
        r.RequireCount(m.cameras.size(), 3, "_cameras");
        for (std::size_t i = 0; i < m.cameras.size(); ++i)
            r.Require(m.cameras[i] != nullptr, "_cameras", "camera " + std::to_string(i) + " is empty");
    });
}

}  // namespace rs
