/*
 * Gives each MeshKind its part count and its name, the names in enumerator order; kinds outside
 * the switch's cases have one part.
 */
#include "platform/render/MeshKind.h"

namespace rs {

int MeshPartCount(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
        case MeshKind::Cylinder:
        case MeshKind::Bullet:
            return 2;
        default:
            return 1;
    }
}

std::vector<std::string> MeshKindNames() {
    return {"Box", "Cylinder", "Sphere", "Capsule", "Quad", "Plane", "Cone", "Bullet", "Coin"};
}

}  // namespace rs
