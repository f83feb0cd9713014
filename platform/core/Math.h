#pragma once
// Vector types and the rotation conventions of the engine.
// World axes: +x right, +y up, +z forward (left-handed). Euler angles are degrees and apply
// z first, then x, then y: R = Ry * Rx * Rz.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace rs {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
}  // namespace Colors

inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation about one axis by degrees, with the engine's sign convention
// (about +z, +x turns toward +y; about +y, +z turns toward +x; about +x, +y turns toward +z).
inline Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

// Quaternion of Euler angles in degrees, R = Ry * Rx * Rz.
Quat EulerToQuat(const Vec3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 QuatToEuler(const Quat& q);

// Wraps an angle in degrees to [0, 360).
float Repeat360(float degrees);
// Signed shortest difference from a to b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// a + b held within what an int holds, where a count read from outside (a stored one) may already
// stand at the end of the range.
inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace rs
