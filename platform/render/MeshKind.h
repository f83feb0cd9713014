#pragma once
#include <string>
#include <vector>

namespace rs {

// The procedural meshes. Some have parts, each drawn with the renderer's material of that index
// (the last material serves parts beyond the list):
//   Box: 0 top face, 1 the other faces.   Cylinder: 0 side, 1 caps.   Bullet: 0 case, 1 tip.
//   Sphere, Capsule, Quad (an upright 1 x 1 square facing -z), Plane (a flat 1 x 1 square facing +y),
//   Cone (tip up), Coin (a flat disc standing upright, facing -z): one part each.
enum class MeshKind { Box, Cylinder, Sphere, Capsule, Quad, Plane, Cone, Bullet, Coin };
inline constexpr int kMeshKindCount = 9;

int MeshPartCount(MeshKind kind);
std::vector<std::string> MeshKindNames();

}  // namespace rs
