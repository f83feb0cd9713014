#include "platform/core/Math.h"

#include <cmath>

namespace rs {

Quat EulerToQuat(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Values a hair below 360 from rounding read as 0, so (0, 0, 0) stays (0, 0, 0).
    if (r > 359.9999f) r = 0.0f;
    return r;
}

float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Vec3 QuatToEuler(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row]. For R = Ry Rx Rz the element at row 1, column 2 is -sin(x).
    const float r12 = m[2][1];
    const float sx = Clamp(-r12, -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);  // row 0 col 2 ; row 2 col 2
        z = std::atan2(m[0][1], m[1][1]);  // row 1 col 0 ; row 1 col 1
    } else {
        x = sx > 0 ? 1.5707963f : -1.5707963f;
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);  // row 2 col 0 ; row 0 col 0
    }
    return {Repeat360(x * kRadToDeg), Repeat360(y * kRadToDeg), Repeat360(z * kRadToDeg)};
}

}  // namespace rs
