#pragma once
#include "platform/core/Math.h"

namespace rs {

// A stored view of a follower: Euler angles and the offset (target position minus own position).
struct CameraValues {
    Vec3 Angle{0, 0, 0};
    Vec3 Offset{0, 0, 0};
};

}  // namespace rs
