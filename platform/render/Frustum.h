#pragma once
// What the camera can see, for leaving out instances that are off screen.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>

#include "platform/core/Math.h"

namespace rs {

// The six planes of the view volume of a view-projection matrix (clip z in -w..w), each with a
// unit normal pointing inwards.
struct Frustum {
    Vec4 planes[6];

    explicit Frustum(const Mat4& vp) {
        const Vec4 x = glm::row(vp, 0), y = glm::row(vp, 1), z = glm::row(vp, 2), w = glm::row(vp, 3);
        const Vec4 raw[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
        for (int i = 0; i < 6; ++i) planes[i] = raw[i] / std::max(glm::length(Vec3(raw[i])), 1e-12f);
    }
    // Whether a sphere is at least partly inside.
    bool Touches(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// A sphere about the model's origin that holds a mesh whose own bounding radius is `unit`
// (MeshBucketRange::radius) once the model matrix has scaled it: `unit` times the longest axis.
inline float BoundingRadius(const Mat4& m, float unit) {
    const float l = std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                              glm::dot(Vec3(m[2]), Vec3(m[2]))});
    return unit * std::sqrt(l);
}
inline constexpr float kPlaneBound = 0.75f;  // a unit plane's corner is 0.71 from its centre

}  // namespace rs
