/*
 * Works out where a virtual camera wants to stand and how it wants to turn, from its own transform
 * or the ones it follows and looks at. The rotation builds on the desired position, so a following
 * camera aims from where it will stand. Attaching lists it in the render world, and destruction
 * unlists it.
 */
#include "platform/render/VirtualCamera.h"

#include <glm/ext/matrix_transform.hpp>

#include "platform/core/Object.h"
#include "platform/io/FieldRegistry.h"
#include "platform/render/CameraRig.h"
#include "platform/render/RenderWorld.h"

namespace rs {

VirtualCamera::~VirtualCamera() {
    // listed_ is set only on attaching, so a camera that never was attached does not ask for its
    // scene here.
    if (listed_) RenderWorld::Unlist(scene(), &RenderWorld::virtualCameras, this);
}

void VirtualCamera::OnAttached() {
    scene().Module<RenderWorld>().virtualCameras.Add(this);
    scene().Module<CameraRig>();
    listed_ = true;
}

Vec3 VirtualCamera::DesiredPosition() const {
    return follow ? follow->Position() + followOffset : transform().Position();
}

Quat VirtualCamera::DesiredRotation() const {
    if (!lookAt) return transform().Rotation();
    const Vec3 from = DesiredPosition();
    const Vec3 target = lookAt->Position() + lookAtOffset;
    const Vec3 dir = target - from;
    // A target at the camera's own place gives no direction to turn to, so the own rotation
    // stands.
    if (glm::length(dir) < 1e-5f) return transform().Rotation();
    // The rotation that carries +z to the direction with +y kept up (left-handed look-at).
    const Mat4 view = glm::lookAtLH(from, target, Vec3(0, 1, 0));
    // The view matrix turns world axes into camera axes; the conjugate of its unit quaternion is
    // the inverse, the camera's rotation in the world.
    return glm::conjugate(glm::quat_cast(glm::mat3(view)));
}

RS_REGISTER_COMPONENT(VirtualCamera) {
    type.Field("priority", &VirtualCamera::priority, FieldRange{-1000, 1000})
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

}  // namespace rs
