#pragma once
// The meshes renderers draw, each registered once by name. The engine registers its primitives
// first (box, cylinder, sphere, capsule, quad, plane, cone, always at the places Meshes:: gives);
// the game registers its own props next to the behaviours that use them:
//
//   RS_REGISTER_MESH(Bullet) {
//       mesh.parts = 2;  // 0 the case, 1 the tip
//       mesh.roundDetail = true;
//       mesh.build = [](MeshBuilder& b, int part, const MeshDetail& detail) { ... };
//   }
//
// Every renderer (the window's, the null one) and the scene files know a mesh by its name and
// its part count from here; the window's renderer builds buffers for every mesh registered.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/MeshBuilder.h"

namespace rs {

// A registered mesh: its place in the registry.
struct MeshId {
    std::uint16_t index = 0;
    friend bool operator==(MeshId, MeshId) = default;
};

// The engine's primitives. Each fits the unit cube about the origin (the capsule is 2 tall).
//   Box: part 0 the top face, 1 the other faces.   Cylinder (upright): 0 the side, 1 the caps.
//   Sphere, Capsule (upright), Quad (an upright square facing -z), Plane (a flat square facing +y),
//   Cone (tip up): one part each.
namespace Meshes {
inline constexpr MeshId Box{0};
inline constexpr MeshId Cylinder{1};
inline constexpr MeshId Sphere{2};
inline constexpr MeshId Capsule{3};
inline constexpr MeshId Quad{4};
inline constexpr MeshId Plane{5};
inline constexpr MeshId Cone{6};
}  // namespace Meshes

// How finely a round mesh is built: level 0 for things large on screen, 1 and 2 for smaller ones.
struct MeshDetail {
    int level = 0;
    int segments = 24;  // steps around
    int rings = 16;     // steps from pole to pole of a sphere
    int steps = 6;      // steps along a curved profile of the mesh's own
};

// A blend shape: where each vertex (given its position and normal at rest) goes at full weight.
struct BlendShape {
    std::string name;
    std::function<Vec3(const Vec3& position, const Vec3& normal)> target;
};

struct MeshDefinition {
    std::string name;
    int parts = 1;                        // each drawn with the renderer's material of that index
    bool roundDetail = false;             // built at three levels of detail, picked by size on screen
    bool flat = false;                    // lies flat or stands as a sheet: casts no blob shadow
    std::vector<BlendShape> blendShapes;  // at most MeshBuilder::kMaxBlendShapes, weights 0..100
    // Adds the triangles of one part to the builder.
    std::function<void(MeshBuilder& builder, int part, const MeshDetail& detail)> build;
};

// Where each draw bucket (one part of one mesh at one level of detail) lies in the built lists.
struct MeshBucketRange {
    std::uint32_t first = 0, count = 0;  // indices
    float radius = 0;                    // of a sphere about the origin holding the part, shapes included
};

class MeshRegistry {
  public:
    static constexpr int kDetails = 3;

    // Adds a mesh and answers its id. A name registered twice, a mesh without a build function or
    // parts, or with more blend shapes than a vertex holds is a programming fault: the program
    // stops at start with a message naming the mesh.
    static MeshId Add(MeshDefinition definition);
    static std::optional<MeshId> Find(std::string_view name);
    // The mesh of that id; an id never registered answers the box (with a log line).
    static const MeshDefinition& Get(MeshId id);
    static int Count();
    // "Box, Cylinder, ..." in registration order, for messages.
    static std::string Names();

    // One draw bucket per part of every mesh at every level of detail.
    static int BucketCount();
    static int Bucket(MeshId id, int part, int detail);

    // The geometry of every registered mesh at every level of detail, and each bucket's range
    // (indexed like Bucket()). Meshes without levels of detail share their one build.
    static void Build(MeshBuilder& out, std::vector<MeshBucketRange>& buckets);
};

}  // namespace rs

#define RS_MESH_CAT2(a, b) a##b
#define RS_MESH_CAT(a, b) RS_MESH_CAT2(a, b)

// Registers a mesh under the given name; the body fills `mesh` (a MeshDefinition).
#define RS_REGISTER_MESH(Name)                                                 \
    static void RS_MESH_CAT(RsDefineMesh_, Name)(::rs::MeshDefinition & mesh); \
    namespace {                                                                \
    const ::rs::MeshId RS_MESH_CAT(rsMesh_, Name) = [] {                       \
        ::rs::MeshDefinition definition;                                       \
        definition.name = #Name;                                               \
        RS_MESH_CAT(RsDefineMesh_, Name)(definition);                          \
        return ::rs::MeshRegistry::Add(std::move(definition));                 \
    }();                                                                       \
    }                                                                          \
    static void RS_MESH_CAT(RsDefineMesh_, Name)(::rs::MeshDefinition & mesh)
