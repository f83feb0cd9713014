// The mesh registry: the engine's primitives and the game's props, blend shapes, late
// registration and the faults a registration refuses.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/io/SceneLoader.h"
#include "platform/io/SceneValidator.h"
#include "platform/render/BlendShapeRenderer.h"
#include "platform/render/MeshRegistry.h"
#include "platform/render/NullRenderer.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

// Stretches to twice the width, and lifts the top half.
RS_REGISTER_MESH(TestMorph) {
    // Marks the mesh as one whose coarser levels must have fewer indices, which the test of all
    // meshes below checks.
    mesh.roundDetail = true;
    // A shape function returns the vertex's target position, not its offset: x = 0.5 gives 1.0
    // under "wide", and the built geometry then holds the difference, 0.5.
    mesh.blendShapes = {{"wide", [](const Vec3& p, const Vec3&) { return Vec3(p.x * 2, p.y, p.z); }},
                        {"lift", [](const Vec3& p, const Vec3&) { return p.y > 0 ? p + Vec3(0, 1, 0) : p; }}};
    mesh.build = [](MeshBuilder& b, int, const MeshDetail& d) {
        b.SphereBand(0.5f, -0.5f, 0.5f, 0, d.rings, d.segments);
    };
}

struct Built {
    MeshBuilder geometry;
    std::vector<MeshBucketRange> buckets;
    // Builds the geometry of whatever is registered at this moment, so a mesh added later has no
    // bucket here and needs a new Built.
    Built() { MeshRegistry::Build(geometry, buckets); }
    // The reference points into this object's buckets and is valid only while the Built lives.
    const MeshBucketRange& At(MeshId id, int part, int level) const {
        return buckets[static_cast<std::size_t>(MeshRegistry::Bucket(id, part, level))];
    }
};

TEST(MeshRegistryTest, EveryMeshHasEveryPartAtEveryLevelAndTheGamesPropsAreThere) {
    for (const auto& [name, parts] : {std::pair{"Box", 2},
                                      {"Cylinder", 2},
                                      {"Sphere", 1},
                                      {"Capsule", 1},
                                      {"Quad", 1},
                                      {"Plane", 1},
                                      {"Cone", 1},
                                      {"Bullet", 2},
                                      {"Coin", 1}}) {
        const auto id = MeshRegistry::Find(name);
        ASSERT_TRUE(id) << name;
        EXPECT_EQ(MeshRegistry::Get(*id).parts, parts) << name;
    }
    EXPECT_EQ(MeshRegistry::Find("Sphere")->index, Meshes::Sphere.index);
    const Built built;
    const std::uint32_t vertices = built.geometry.VertexCount();
    // This has to stop the test on failure, because At indexes the buckets without a bounds check.
    ASSERT_EQ(built.buckets.size(), static_cast<std::size_t>(MeshRegistry::BucketCount()));
    for (int m = 0; m < MeshRegistry::Count(); ++m) {
        const MeshId id{static_cast<std::uint16_t>(m)};
        const MeshDefinition& mesh = MeshRegistry::Get(id);
        for (int part = 0; part < mesh.parts; ++part) {
            for (int level = 0; level < MeshRegistry::kDetails; ++level) {
                const MeshBucketRange& r = built.At(id, part, level);
                SCOPED_TRACE(mesh.name + " part " + std::to_string(part) + " level " + std::to_string(level));
                ASSERT_GT(r.count, 0u);
                // The indices form a triangle list, three to a triangle, so a remainder would mean
                // a broken triangle.
                EXPECT_EQ(r.count % 3, 0u);
                // Checked before the loop below reads that range of the index array.
                ASSERT_LE(r.first + r.count, built.geometry.indices.size());
                for (std::uint32_t i = r.first; i < r.first + r.count; ++i)
                    ASSERT_LT(built.geometry.indices[i], vertices);
                EXPECT_GT(r.radius, 0.1f);
            }
            // Only meshes with round detail get simpler with distance; a flat-sided one may have
            // the same index count at each level, so it is not held to this.
            if (mesh.roundDetail) {
                EXPECT_LT(built.At(id, part, 2).count, built.At(id, part, 0).count)
                    << mesh.name << ": coarser";
            }
        }
    }
    // The unit meshes fit a sphere of the unit cube's corners; the capsule is 2 tall.
    EXPECT_NEAR(built.At(Meshes::Box, 1, 0).radius, 0.866f, 1e-3f);
    EXPECT_NEAR(built.At(Meshes::Capsule, 0, 0).radius, 1.0f, 1e-3f);
    // A corner of the unit cube lies sqrt(3) / 2 = 0.866 from its centre, so 0.87 is that bound
    // with a little room for rounding.
    EXPECT_LE(built.At(*MeshRegistry::Find("Bullet"), 1, 0).radius, 0.87f);
}

TEST(MeshRegistryTest, BlendShapesMoveEachVertexToItsTargetAndWidenTheBound) {
    const MeshId morph = *MeshRegistry::Find("TestMorph");
    const Built built;
    const MeshBucketRange& r = built.At(morph, 0, 0);
    int lifted = 0;
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i) {
        // The range counts indices, not vertices, so a vertex shared by several triangles is
        // simply checked more than once.
        const std::uint32_t v = built.geometry.indices[i];
        const Vec3 p = built.geometry.Position(v);
        // "wide" doubles x, so its offset is 2x - x = x: the vertex's own x coordinate.
        EXPECT_NEAR(built.geometry.ShapeOffset(v, 0).x, p.x, 1e-5f);
        EXPECT_EQ(built.geometry.ShapeOffset(v, 1), p.y > 0 ? Vec3(0, 1, 0) : Vec3(0));
        EXPECT_EQ(built.geometry.ShapeOffset(v, 2), Vec3(0)) << "a shape the mesh does not have";
        lifted += p.y > 0;
    }
    // Shows that the mesh has vertices above the middle, without which the "lift" check would only
    // ever compare zeros.
    EXPECT_GT(lifted, 0);
    // The top vertex at y = 0.5 is lifted by 1 to y = 1.5. A bound taken from the resting shape
    // alone would stay near 0.5, and the lifted part could be culled while on screen.
    EXPECT_GT(r.radius, 1.4f) << "the lifted top reaches 1.5 up";
    // A mesh without shapes shares the vertex data with those that have them, so its offsets must
    // read as zero.
    const MeshBucketRange& box = built.At(Meshes::Box, 0, 0);
    for (std::uint32_t i = box.first; i < box.first + box.count; ++i)
        EXPECT_EQ(built.geometry.ShapeOffset(built.geometry.indices[i], 0), Vec3(0));
}

using MeshRenderingTest = test::SceneFixture;

TEST_F(MeshRenderingTest, ABlendShapeRendererHasItsMeshsShapes) {
    auto& blob = MakeWith<BlendShapeRenderer>("final");
    blob.mesh = *MeshRegistry::Find("TestMorph");
    EXPECT_EQ(blob.BlendShapeCount(), 2);
    EXPECT_EQ(blob.GetBlendShapeIndex("lift"), 1);
    EXPECT_EQ(blob.GetBlendShapeIndex("pinch"), -1);
    blob.SetBlendShapeWeight(1, 140);
    EXPECT_FLOAT_EQ(blob.GetBlendShapeWeight(1), 100.0f) << "held within 0..100";
    // Index 2 has a slot in the weights array, but the mesh has only shapes 0 and 1. The setter
    // must go by the mesh, leave the slot at 0 and log the mistake.
    blob.SetBlendShapeWeight(2, 10);
    EXPECT_FLOAT_EQ(blob.weights[2], 0.0f);
    EXPECT_TRUE(LogHas("blend shape 2 of 'final' does not exist (its mesh TestMorph has 2)"));
    // The number of shapes follows the mesh currently assigned, so index 0, valid a moment ago, is
    // now refused.
    blob.mesh = Meshes::Sphere;
    blob.SetBlendShapeWeight(0, 50);
    EXPECT_FLOAT_EQ(blob.weights[0], 0.0f) << "the sphere has no shapes";
}

TEST_F(MeshRenderingTest, AMeshRegisteredAfterTheRendererWasMadeIsDrawnToo) {
    NullRenderer renderer;
    auto& r = MakeWith<MeshRenderer>("late");
    Step();
    // The first draw makes the renderer set itself up for the meshes known so far; the count kept
    // below is the baseline for the default box with its two parts.
    renderer.Draw(scene(), {540, 960});
    const int before = renderer.Stats().meshInstances;
    MeshDefinition late;
    late.name = "LateProp";
    late.parts = 3;
    late.build = [](MeshBuilder& b, int part, const MeshDetail&) {
        b.Face({0, static_cast<float>(part), 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
    };
    // The definition is moved into the registry, so from here on the mesh is reached only through
    // the returned id.
    r.mesh = MeshRegistry::Add(std::move(late));
    renderer.Draw(scene(), {540, 960});
    EXPECT_EQ(renderer.Stats().meshInstances, before + 1) << "three parts instead of the box's two";
    const DrawList& list = renderer.LastFrame();
    // The draw list must have grown to cover the new mesh's buckets, or the lookup on the next
    // line would run past its end.
    EXPECT_EQ(list.buckets.size(), static_cast<std::size_t>(MeshRegistry::BucketCount()));
    // Part 2 is the last of the three, and exactly one renderer uses it.
    EXPECT_EQ(list.buckets[static_cast<std::size_t>(DrawList::BucketOf(r.mesh, 2))].size(), 1u);
}

// validate knows each mesh's parts: a renderer needs a material, and one beyond its mesh's parts
// is never drawn; a blend shape renderer needs a mesh with shapes.
TEST(MeshRegistryTest, ValidateHoldsARenderersMaterialsToItsMeshsParts) {
    Scene scene("parts", 0);
    scene.BlockWaking();
    const LoadResult r = LoadSceneText(R"({"objects": [
        {"name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": [{}, {}]}]},
        {"name": "Crate", "components": [{"type": "MeshRenderer", "materials": []}]},
        {"name": "Shot", "components": [{"type": "MeshRenderer", "mesh": "Bullet", "materials": [{}, {}]}]},
        {"name": "Blob", "components": [{"type": "BlendShapeRenderer", "mesh": "Sphere"}]},
        {"name": "Morph", "components": [{"type": "BlendShapeRenderer", "mesh": "TestMorph"}]}]})",
                                       "t.json", scene, AssetPaths::At(RUNSHOT_SOURCE_DIR "/assets"));
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // error list after a good load.
    ASSERT_TRUE(r.ok) << r.errors.front();
    SetupReport report;
    ValidateScene(scene, "t.json", report);
    // The whole list is compared, so Shot, with two materials for two parts, and Morph, whose mesh
    // has shapes, must add no line.
    EXPECT_EQ(
        report.Lines(),
        (std::vector<std::string>{
            "t.json: Ball: MeshRenderer: materials: the mesh 'Sphere' has 1 part; the materials after that "
            "are never drawn",
            "t.json: Crate: MeshRenderer: materials: needs at least one material, or it draws nothing",
            "t.json: Blob: BlendShapeRenderer: mesh: the mesh 'Sphere' has no blend shapes"}));
}

TEST(MeshRegistryDeathTest, ARegistrationThatCannotWorkStopsTheProgramWithAMessage) {
    // A valid build function that does nothing, so that each registration below has just the one
    // fault it is meant to show.
    const auto build = [](MeshBuilder&, int, const MeshDetail&) {};
    // EXPECT_EXIT runs the statement in a child process, so the exit does not end the test run,
    // and the text is matched against what the child writes to stderr.
    EXPECT_EXIT(MeshRegistry::Add({"Box", 1, false, false, {}, build}), testing::ExitedWithCode(1),
                "the mesh 'Box' cannot be registered: a mesh of that name is registered already");
    EXPECT_EXIT(MeshRegistry::Add({"Shapeless", 1, false, false, {}, nullptr}), testing::ExitedWithCode(1),
                "'Shapeless' cannot be registered: it has no build function");
    const BlendShape same{"s", [](const Vec3& p, const Vec3&) { return p; }};
    // Four shapes, one over the limit.
    EXPECT_EXIT(MeshRegistry::Add({"Many", 1, false, false, {same, same, same, same}, build}),
                testing::ExitedWithCode(1), "at most three blend shapes");
}

}  // namespace
}  // namespace rs
