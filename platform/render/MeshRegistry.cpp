/*
 * Keeps the program's list of meshes and builds them all into one vertex and index list with a
 * range per draw bucket. A mesh's place in the list is its id; the primitives enter when the list
 * is first used, the others through Add, which ends the program on a faulty definition. Bucket
 * numbers come from the id, the part and the level, and Build files its ranges under the same
 * numbers. The total part count enters them, so register every mesh before keeping a bucket number
 * or calling Build.
 */
#include "platform/render/MeshRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace rs {
namespace {

const Vec3 kX(0.5f, 0, 0), kY(0, 0.5f, 0), kZ(0, 0, 0.5f);

// The order here gives the ids: Box must come out as 0 and Cone as 6 to match the constants in
// Meshes. The functions stored here run later, from Build.
std::vector<MeshDefinition> Primitives() {
    std::vector<MeshDefinition> p;
    p.push_back({"Box", 2, false, false, {}, [](MeshBuilder& b, int part, const MeshDetail&) {
                     b.UnitBox(part == 0, part != 0);
                 }});
    p.push_back({"Cylinder", 2, true, false, {}, [](MeshBuilder& b, int part, const MeshDetail& d) {
                     if (part == 0) {
                         b.Lathe({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, d.segments);
                         return;
                     }
                     b.Disc(0.5f, 0.5f, 1, d.segments);
                     b.Disc(-0.5f, 0.5f, -1, d.segments);
                 }});
    // Two triangles per ring and segment: 2 * 24 * 16 = 768 at level 0, then 320 and 144, counting
    // those without area at the poles.
    p.push_back({"Sphere", 1, true, false, {}, [](MeshBuilder& b, int, const MeshDetail& d) {
                     b.SphereBand(0.5f, -0.5f, 0.5f, 0, d.rings, d.segments);
                 }});
    // Two half spheres moved half a unit down and up, with a tube between them: -1 to -0.5, -0.5
    // to 0.5, and 0.5 to 1.
    p.push_back({"Capsule", 1, true, false, {}, [](MeshBuilder& b, int, const MeshDetail& d) {
                     b.SphereBand(0.5f, -0.5f, 0, -0.5f, d.rings / 2, d.segments);
                     b.Lathe({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, d.segments);
                     b.SphereBand(0.5f, 0, 0.5f, 0.5f, d.rings / 2, d.segments);
                 }});
    p.push_back({"Quad", 1, false, true, {}, [](MeshBuilder& b, int, const MeshDetail&) {
                     b.Face({0, 0, 0}, kX, kY, {0, 0, -1});
                 }});
    p.push_back({"Plane", 1, false, true, {}, [](MeshBuilder& b, int, const MeshDetail&) {
                     b.Face({0, 0, 0}, kX, kZ, {0, 1, 0});
                 }});
    p.push_back({"Cone", 1, true, false, {}, [](MeshBuilder& b, int, const MeshDetail& d) {
                     // From rim to tip the side runs by (-0.5, 1), which is at right angles to (1,
                     // 0.5).
                     const float s = 1.0f / std::sqrt(1.25f);  // the side's normal: (1, 0.5) normalised
                     b.Lathe({{0.5f, -0.5f, s, 0.5f * s}, {0.0f, 0.5f, s, 0.5f * s}}, d.segments);
                     b.Disc(-0.5f, 0.5f, -1, d.segments);
                 }});
    return p;
}

// `firstPart` runs parallel to `meshes`, and `parts` is the sum so far. Box and Cylinder have two
// parts each, so Sphere starts at 4.
struct Registry {
    std::vector<MeshDefinition> meshes;
    std::vector<int> firstPart;  // each mesh's first bucket at level 0
    int parts = 0;

    Registry() {
        // Pushes directly, because Add goes through R() and would enter the static again while it
        // is still being made.
        for (MeshDefinition& d : Primitives()) Push(std::move(d));
    }
    void Push(MeshDefinition d) {
        firstPart.push_back(parts);
        parts += d.parts;
        meshes.push_back(std::move(d));
    }
};

Registry& R() {
    // Made on first call, so a mesh registered during static initialisation finds the primitives
    // in place, whichever source file is initialised first.
    static Registry r;
    return r;
}

// Add relies on this not returning: the code after its checks takes the definition as valid.
[[noreturn]] void Refuse(const std::string& name, const char* why) {
    std::fprintf(stderr, "runshot: the mesh '%s' cannot be registered: %s\n", name.c_str(), why);
    std::exit(EXIT_FAILURE);
}

std::size_t Checked(MeshId id) {
    if (id.index < R().meshes.size()) return id.index;
    Log::Printf("mesh %u is not registered; drawing a box", static_cast<unsigned>(id.index));
    return 0;
}

// The level-of-detail table: the middle level has about two fifths of the fine sphere's
// triangles, which still makes a round outline at up to 160 pixels across; the coarse one keeps
// the silhouette of small, far things with about a fifth.
constexpr MeshDetail kLevels[MeshRegistry::kDetails] = {{0, 24, 16, 6}, {1, 16, 10, 4}, {2, 12, 6, 3}};

}  // namespace

MeshId MeshRegistry::Add(MeshDefinition definition) {
    Registry& r = R();
    if (definition.name.empty()) Refuse(definition.name, "it has no name");
    // Tests whether an id was found, not its value, so the name "Box" with id 0 is refused as
    // well.
    if (Find(definition.name)) Refuse(definition.name, "a mesh of that name is registered already");
    if (!definition.build) Refuse(definition.name, "it has no build function");
    // Bucket clamps the part to 0..parts - 1, a range that needs at least one part.
    if (definition.parts < 1) Refuse(definition.name, "it needs at least one part");
    if (definition.blendShapes.size() > static_cast<std::size_t>(MeshBuilder::kMaxBlendShapes))
        Refuse(definition.name, "a mesh holds at most three blend shapes");
    for (const BlendShape& s : definition.blendShapes)
        if (!s.target) Refuse(definition.name, "a blend shape has no target function");
    // Keeps the index within the 16 bits of MeshId; the highest one given out is 65534.
    if (r.meshes.size() >= 0xFFFF) Refuse(definition.name, "too many meshes");
    const MeshId id{static_cast<std::uint16_t>(r.meshes.size())};
    r.Push(std::move(definition));
    return id;
}

std::optional<MeshId> MeshRegistry::Find(std::string_view name) {
    const auto& meshes = R().meshes;
    for (std::size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i].name == name) return MeshId{static_cast<std::uint16_t>(i)};
    return std::nullopt;
}

// The reference points into the list, so a later Add can leave it dangling; do not hold it across
// one.
const MeshDefinition& MeshRegistry::Get(MeshId id) {
    return R().meshes[Checked(id)];
}

int MeshRegistry::Count() {
    return static_cast<int>(R().meshes.size());
}

std::string MeshRegistry::Names() {
    std::string out;
    for (const MeshDefinition& d : R().meshes) out += (out.empty() ? "" : ", ") + d.name;
    return out;
}

int MeshRegistry::BucketCount() {
    return R().parts * kDetails;
}

int MeshRegistry::Bucket(MeshId id, int part, int detail) {
    const Registry& r = R();
    const std::size_t i = Checked(id);
    part = std::clamp(part, 0, r.meshes[i].parts - 1);
    detail = std::clamp(detail, 0, kDetails - 1);
    // All parts of level 0 come first, then those of level 1, then level 2. With only the
    // primitives there are 9 parts, so the sphere at level 1 is 1 * 9 + 4 + 0 = 13.
    return detail * r.parts + r.firstPart[i] + part;
}

void MeshRegistry::Build(MeshBuilder& out, std::vector<MeshBucketRange>& buckets) {
    const Registry& r = R();
    // Sized in full before the loops, so the references taken below stay valid.
    buckets.assign(static_cast<std::size_t>(BucketCount()), MeshBucketRange{});
    for (int level = 0; level < kDetails; ++level) {
        for (std::size_t m = 0; m < r.meshes.size(); ++m) {
            const MeshDefinition& d = r.meshes[m];
            const MeshId id{static_cast<std::uint16_t>(m)};
            for (int part = 0; part < d.parts; ++part) {
                MeshBucketRange& range = buckets[static_cast<std::size_t>(Bucket(id, part, level))];
                // Level 0 is done before the others, so its range is already there to copy, and
                // the mesh adds no geometry twice.
                if (level > 0 && !d.roundDetail) {
                    range = buckets[static_cast<std::size_t>(Bucket(id, part, 0))];
                    continue;
                }
                const std::uint32_t firstVertex = out.VertexCount();
                // Counted from what `out` already holds, so the range fits even if the builder was
                // not empty.
                range.first = static_cast<std::uint32_t>(out.indices.size());
                // Reset before and after, so a transform that a build function leaves in `place`
                // does not reach the next part.
                out.place = Mat4(1.0f);
                d.build(out, part, kLevels[level]);
                out.place = Mat4(1.0f);
                range.count = static_cast<std::uint32_t>(out.indices.size()) - range.first;
                for (std::uint32_t v = firstVertex; v < out.VertexCount(); ++v) {
                    const Vec3 p = out.Position(v);
                    // Covers each vertex at rest and, below, where each blend shape takes it. A
                    // box corner gives sqrt(0.75), about 0.87.
                    range.radius = std::max(range.radius, glm::length(p));
                    for (std::size_t s = 0; s < d.blendShapes.size(); ++s) {
                        // The target answers a position, while the vertex stores the way there
                        // from rest, hence the subtraction.
                        const Vec3 offset = d.blendShapes[s].target(p, out.Normal(v)) - p;
                        out.SetShapeOffset(v, static_cast<int>(s), offset);
                        range.radius = std::max(range.radius, glm::length(p + offset));
                    }
                }
            }
        }
    }
}

}  // namespace rs
