#pragma once
#include "platform/core/Math.h"

namespace rs {

// A stored view of a follower: Euler angles and the offset (target position minus own position).
struct CameraValues {
    Vec3 angle{0, 0, 0};
    Vec3 offset{0, 0, 0};
};

}  // namespace rs
