/*
 * Checks the scenery beside and under the track at two levels. The SceneryTest cases build small
 * objects by hand, set the fields, then call Awake or step the scene and compare positions,
 * tiling, colours and offsets with worked-out numbers. The ShippedSceneryTest cases walk the
 * shipped level layouts and check that the belts line up with the conveyor line and the collector,
 * and that no two levels share a look. Components read their fields in Awake or on a step, so the
 * fields have to be filled in first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/minigame/CollectablePieceCollector.h"
#include "game/scenery/PropRow.h"
#include "game/scenery/SinglePlatform.h"
#include "game/scenery/SkyboxManager.h"
#include "game/scenery/TextureMover.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/MemoryTuningConfig.h"
#include "platform/services/Services.h"
#include "support/SceneFixture.h"
#include "support/ShippedLayouts.h"

namespace rs {
namespace {

class SceneryTest : public test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Services::InstallInMemory();
    }
    // The installed services are shared by the whole process, so a tuning service put in by one
    // test is replaced before the next one runs.
    void TearDown() override { Services::InstallInMemory(); }

    // A segment whose ground is stretched to `length` along its local x (40 at the default scale).
    SinglePlatform& Segment(float length) {
        // Returned before Awake is called, so that a test can still change the fields that Awake
        // reads.
        Object& root = Make("Segment");
        auto& p = root.AddComponent<SinglePlatform>();
        Object& ground = Make("Ground", &root.transform());
        ground.transform().SetLocalScale(Vec3(length, 1, 7));
        Material top;
        top.color = Color(0.5f, 0.4f, 0.9f, 1);
        // Material 0 covers the sides and material 1 the top. The top starts out coloured, so that
        // whitening it is visible.
        ground.AddComponent<MeshRenderer>().materials = {Material{}, top};
        Object& belt = Make("Conveyor", &root.transform());
        // Position and scale start away from the values Awake sets, which shows the axes it writes
        // and the ones it leaves alone.
        belt.transform().SetLocalPosition(Vec3(1, 0.1f, 2));
        belt.transform().SetLocalScale(Vec3(1.5f, 1, 0.2f));
        belt.AddComponent<MeshRenderer>();
        p.platformObject = &ground;
        p.conveyorObject = &belt;
        p.defaultScalePlatform = Vec3(40, 1, 7);
        p.defaultTilingPlatform = Vec2(17, 3);
        p.defaultTilingConveyor = Vec2(1, 20);
        p.whiteColor = Color(1, 1, 1, 1);
        return p;
    }
};

TEST_F(SceneryTest, ASegmentFitsItsTexturesToItsLengthAndWhitensItsTopByTuning) {
    struct Case {
        float length;
        const char* whiteGround;  // the tuning answer, or nullptr for a silent service
        float stretch;
        bool white;
    };
    // The stretch is the ground's length over the default scale of 40: 80 gives 2, so the ground
    // tiling goes from (17, 3) to (34, 6) and the belt's from (1, 20) to (2, 40). A silent service
    // and an answer of 0.5 both whiten the top; 0 keeps its colour.
    for (const Case c : {Case{40, nullptr, 1, true}, Case{80, nullptr, 2, true}, Case{20, "0", 0.5f, false},
                         Case{40, "0.5", 1, true}}) {
        SCOPED_TRACE(c.length);
        auto tuning = std::make_unique<MemoryTuningConfig>();
        if (c.whiteGround) tuning->Set("WhiteGround", std::stof(c.whiteGround));
        Services::Install(nullptr, std::move(tuning), nullptr, nullptr);
        SinglePlatform& p = Segment(c.length);
        p.Awake();
        const Transform& belt = p.conveyorObject->transform();
        EXPECT_FLOAT_EQ(belt.LocalPosition().x, -6.8f);
        EXPECT_FLOAT_EQ(belt.LocalPosition().z, 2.0f) << "only x is placed";
        EXPECT_FLOAT_EQ(belt.LocalScale().y, 130.6f);
        EXPECT_FLOAT_EQ(belt.LocalScale().x, 1.5f);
        auto& ground = *p.platformObject->GetComponent<MeshRenderer>();
        for (std::size_t m = 0; m < 2; ++m) {
            EXPECT_FLOAT_EQ(ground.materials[m].tiling.x, 17 * c.stretch);
            EXPECT_FLOAT_EQ(ground.materials[m].tiling.y, 3 * c.stretch);
        }
        const Material& conveyor = p.conveyorObject->GetComponent<MeshRenderer>()->materials[0];
        EXPECT_FLOAT_EQ(conveyor.tiling.x, 1 * c.stretch);
        EXPECT_FLOAT_EQ(conveyor.tiling.y, 20 * c.stretch);
        EXPECT_EQ(ground.materials[1].color, c.white ? Color(1, 1, 1, 1) : Color(0.5f, 0.4f, 0.9f, 1));
        EXPECT_EQ(ground.materials[0].color, Color(1, 1, 1, 1)) << "the sides keep theirs";
    }
}

TEST_F(SceneryTest, ASegmentWithoutADefaultScaleKeepsItsDesignedTextures) {
    SinglePlatform& p = Segment(40);
    // The stretch is a ratio to this value, so with 0 there is none to work out: the tiling stays
    // at the material's own 1 and the log says why.
    p.defaultScalePlatform.x = 0;
    p.Awake();
    EXPECT_FLOAT_EQ(p.platformObject->GetComponent<MeshRenderer>()->materials[1].tiling.x, 1.0f);
    EXPECT_TRUE(LogHas("defaultScalePlatform.x is 0"));
}

TEST_F(SceneryTest, TheSkyChangesEveryDelayToTheNextLook) {
    auto& sky = MakeWith<SkyboxManager>("Sky");
    sky.delay = 10;
    for (float r : {0.1f, 0.2f, 0.3f}) {
        Material m;
        m.color = Color(r, 0, 0, 1);
        sky.materials.push_back(m);
    }
    Step();
    const RenderSettings& look = scene().Module<RenderSettings>();
    const float start = look.sky.color.x;
    StepSeconds(9.9);
    EXPECT_FLOAT_EQ(look.sky.color.x, start) << "the starting sky stays for the first delay";
    const float expected[] = {0.2f, 0.3f, 0.1f};  // looks 1, 2, 0 at 10, 20 and 30 s
    for (const float r : expected) {
        // The first step goes from 9.9 to 10.1 s and the later ones add 10 s, so each look is read
        // about 0.1 s after its change and not right on the boundary.
        StepSeconds(r == 0.2f ? 0.2 : 10.0);
        EXPECT_FLOAT_EQ(look.sky.color.x, r);
        EXPECT_EQ(look.sky.shading, Shading::Sky);
    }
    // The index counts on without wrapping; the third change took look 3 % 3 = 0.
    EXPECT_EQ(sky.SkyboxIndex(), 3);
}

TEST_F(SceneryTest, ATextureMoverScrollsWithoutWrapping) {
    Object& belt = Make("Belt");
    auto& r = belt.AddComponent<MeshRenderer>();
    auto& mover = belt.AddComponent<TextureMover>();
    mover.moveSpeed = Vec2(0, -0.5f);
    Step();
    StepSeconds(3.0);
    // The single Step before the three seconds scrolls too, hence the extra dt. The total is about
    // -1.508, past a whole tile, so an offset wrapped into one tile would fail here.
    EXPECT_NEAR(r.materials[0].offset.y, -0.5f * 3.0f - 0.5f * dt(), 1e-3f) << "half a tile per second";
    EXPECT_FLOAT_EQ(r.materials[0].offset.x, 0.0f);
}

// The shipped levels (each has a block zone): where a conveyor shows, it runs under the line the
// block parts jump to, the whole way from the blocks to the mini game's collector.
TEST(ShippedSceneryTest, TheConveyorRunsWhereTheBlockPartsRide) {
    for (const test::LevelLayout& level : test::ShippedLevelLayouts()) {
        SCOPED_TRACE(level.name);
        Scene& scene = *level.scene;
        const GameManager* gm = scene.FindObjectOfType<GameManager>(true);
        ASSERT_TRUE(gm && gm->conveyorLine);
        const Vec3 line = gm->conveyorLine->Position();
        const CollectablePieceCollector* collector = scene.FindObjectOfType<CollectablePieceCollector>(true);
        ASSERT_NE(collector, nullptr);
        // The range starts inside out, so the first visible belt sets both ends. A level that
        // shows no belt keeps these values and fails the collector check below.
        float from = 1e9f, to = -1e9f;
        for (SinglePlatform* p : scene.FindObjectsOfType<SinglePlatform>(true)) {
            // Awake gives the belt its x and its length, so the measurements have to come after
            // it.
            p->Awake();
            const Object& belt = *p->conveyorObject;
            if (!belt.ActiveSelf()) continue;
            const Vec3 centre = belt.transform().Position();
            // The belt's own axes in the world: x across the track, y along it.
            const Mat4& m = belt.transform().LocalToWorld();
            // With w = 0 the belt's position drops out and only its rotation and scale are left,
            // so the lengths of these vectors are its width and length in the world.
            const Vec3 across(m * Vec4(1, 0, 0, 0)), along(m * Vec4(0, 1, 0, 0));
            // The two are equal only if the x and y parts are zero, whichever way along z the belt
            // points.
            EXPECT_NEAR(std::abs(along.z), glm::length(along), 1e-3f) << "the belt runs along the track";
            const float length = glm::length(along), width = glm::length(across);
            EXPECT_NEAR(centre.x, line.x, 0.05f) << "the belt runs under the line";
            // This is the belt's edge nearest the track: a belt 1.5 wide centred at x = -6.8 would
            // end at -6.05.
            EXPECT_LT(centre.x + width / 2, -3.95f) << "beside the track and its kerb";
            EXPECT_NEAR(centre.y + 0.1f, line.y - 0.23f, 0.05f) << "a part rides on the belt's top";
            EXPECT_NEAR(length, p->platformObject->transform().LocalScale().x, 0.01f)
                << "as long as its ground";
            from = std::min(from, centre.z - length / 2);
            to = std::max(to, centre.z + length / 2);
        }
        const Vec3 bin = collector->transform().Position();
        EXPECT_NEAR(bin.x, line.x, 0.05f) << "the collector stands on the line";
        EXPECT_GT(bin.z, from);
        EXPECT_LT(bin.z, to);
    }
}

TEST_F(SceneryTest, APropRowLaysItsPropsOutBesideTheTrackTheSameWayEveryTime) {
    auto layOut = [&](int seed) {
        // A fresh scene for each layout, so that props from an earlier call can't be counted or
        // affect the next.
        Reload();
        Object& palmRoot = scene().CreateTemplateObject("Palm");
        scene().CreateTemplateObject("Trunk", &palmRoot.transform()).AddComponent<MeshRenderer>();
        ObjectTemplate& palm = scene().AddTemplate("Palm", palmRoot);
        auto& row = MakeWith<PropRow>("Scenery");
        row.transform().SetPosition({0, -4, 10});
        row.props = {palm};
        row.length = 90;
        row.spacing = 10;
        row.sideOffset = 7;
        row.spread = 3;
        row.seed = seed;
        // The row lays out its props during this step, so its position, props and seed are all set
        // before it.
        Step();
        std::vector<Vec3> at;
        for (std::size_t i = 0; i < row.transform().ChildCount(); ++i)
            at.push_back(row.transform().GetChild(i)->Position());
        return at;
    };
    const std::vector<Vec3> first = layOut(3);
    // 90 / 10 is nine gaps and therefore ten places, at both ends included.
    ASSERT_EQ(first.size(), 20u) << "ten places along 90 m, a prop on either side of each";
    int left = 0;
    for (const Vec3& p : first) {
        // Sideways a prop stands sideOffset to sideOffset + spread from the middle, here 7 to 10.
        // Along the track the bounds below allow it 3.1 m beyond either end of the row, which runs
        // from z = 10 to 100.
        EXPECT_GE(std::abs(p.x), 7.0f) << "off the track";
        EXPECT_LE(std::abs(p.x), 10.0f);
        EXPECT_FLOAT_EQ(p.y, -4.0f) << "standing in the sea";
        EXPECT_GT(p.z, 10.0f - 3.1f);
        EXPECT_LT(p.z, 100.0f + 3.1f);
        left += p.x < 0 ? 1 : 0;
    }
    EXPECT_EQ(left, 10);
    // The positions are compared exactly, without a tolerance, so the same seed must give the very
    // same floats in a new scene.
    EXPECT_EQ(layOut(3), first) << "the same seed lays the same row";
    EXPECT_NE(layOut(4), first);
}

// A contact sheet of the levels tells them apart: each has its own track, kerbs, sea and props.
TEST(ShippedSceneryTest, EveryLevelHasATheme) {
    struct Theme {
        Color deck, kerb, sea;
        std::vector<std::string> props;
    };
    std::vector<std::pair<std::string, Theme>> themes;
    for (const test::LevelLayout& level : test::ShippedLevelLayouts()) {
        SCOPED_TRACE(level.name);
        Scene& scene = *level.scene;
        Theme t;
        const SinglePlatform* segment = scene.FindObjectOfType<SinglePlatform>(true);
        ASSERT_NE(segment, nullptr);
        // Taken from the component and not from the ground's material, because the top takes on
        // this colour only when Awake whitens it.
        t.deck = segment->whiteColor;
        const MeshRenderer* kerb = nullptr;
        for (const MeshRenderer* r : segment->platformObject->GetComponentsInChildren<MeshRenderer>(true))
            if (r->object().name() == "KerbLeft") kerb = r;
        ASSERT_NE(kerb, nullptr);
        t.kerb = kerb->materials[0].color;
        for (const SinglePlatform* p : scene.FindObjectsOfType<SinglePlatform>(true))
            EXPECT_EQ(p->whiteColor, t.deck) << "one deck colour the whole length";
        const Transform* sea = nullptr;
        for (const auto& o : scene.Objects())
            if (o->name() == "Sea") sea = &o->transform();
        ASSERT_NE(sea, nullptr);
        t.sea = sea->object().GetComponent<MeshRenderer>()->materials[0].color;
        const auto rows = scene.FindObjectsOfType<PropRow>(true);
        ASSERT_FALSE(rows.empty()) << "scenery beside the track";
        // Names are gathered row after row with repeats kept, so the comparison below covers their
        // order and number as well.
        for (const PropRow* row : rows)
            for (const ObjectTemplate& prop : row->props) t.props.push_back(prop.name);
        themes.push_back({level.name, t});
    }
    // Starting b after a compares each pair of levels once: three levels would give 0-1, 0-2 and
    // 1-2. A pair has to differ in all four parts, not just in one.
    for (std::size_t a = 0; a < themes.size(); ++a)
        for (std::size_t b = a + 1; b < themes.size(); ++b) {
            const Theme &x = themes[a].second, &y = themes[b].second;
            SCOPED_TRACE(themes[a].first + " and " + themes[b].first);
            EXPECT_NE(x.deck, y.deck);
            EXPECT_NE(x.kerb, y.kerb);
            EXPECT_NE(x.sea, y.sea);
            EXPECT_NE(x.props, y.props);
        }
}

}  // namespace
}  // namespace rs
