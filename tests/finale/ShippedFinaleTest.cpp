// The shipped finales, as a player meets them: every level ends in rows of barrels between the
// finish line and the end of the track that close every lane, with room between rows for a
// dropped prize and targets tall enough for the gun's bullets; collectables come first, track
// barrels never close the track, and the barrel powers rise row by row.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/finale/FinalBarrelRows.h"
#include "game/finale/FinalCollectable.h"
#include "game/finale/FinalCollectableRows.h"
#include "game/finale/FinalObject.h"
#include "game/finale/FinishManager.h"
#include "game/level/Tags.h"
#include "game/player/PlayerMovement.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Scene.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/TextAsset.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Services.h"
#include "support/ShippedLayouts.h"

namespace rs {
namespace {

// Checks the shipped level layouts by geometry, without playing them. Collider boxes are turned
// into spans along one axis, and comparing spans shows whether rows close the track, whether
// prizes land clear of barrels and whether bullets meet their targets. The finale's rows are not
// built here: the template barrel is measured once and shifted by the builder's spacing to where
// each row or column would stand. The last test reads the barrel powers document by itself.
struct Span {
    float from, to;
    bool Holds(float v) const { return v >= from && v <= to; }
};

// A box collider's world extent along one axis (0 x, 1 y, 2 z), for an object placed at `at`.
Span Extent(const Object& o, int axis, float at = 0) {
    // There is no null check, so the object must carry a BoxCollider. Rotation is ignored as well,
    // which makes the result right only for boxes lined up with the axes.
    const auto* box = o.GetComponent<BoxCollider>();
    const Vec3 scale = o.transform().LossyScale();
    // `at` is added to the object's own position and does not replace it. For a template at the
    // origin it is the place itself; for anything else the caller passes the shift from where the
    // object stands.
    const float centre = at + (o.transform().Position() + box->center * scale)[axis];
    // A negative scale would swap the two ends, hence the absolute value.
    const float half = 0.5f * std::abs(box->size[axis] * scale[axis]);
    return {centre - half, centre + half};
}

// Whether runner positions within `clamp` can pass beside every one of `blocked` (x spans).
bool LeavesAGap(std::vector<Span> blocked, Vec2 clamp, float halfWidth) {
    // Widening each span by half the runner's width lets the runner be treated as a single point
    // from here on.
    for (Span& b : blocked) b = {b.from - halfWidth, b.to + halfWidth};
    std::sort(blocked.begin(), blocked.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    // The leftmost position not yet ruled out. With a clamp of -2 to 2 and widened spans -3 to 0
    // and 0 to 3, it moves to 0 and then to 3, so there is no gap. If the second span began at
    // 0.1, positions between 0 and 0.1 would be free.
    float free = clamp.x;
    for (const Span& b : blocked) {
        if (b.from > free) return true;
        // A span lying inside an earlier one must not pull the position back, so the larger end is
        // kept.
        free = std::max(free, b.to);
    }
    return free < clamp.y;
}

class ShippedFinaleTest : public testing::Test {
  protected:
    void SetUp() override { Services::InstallInMemory(); }
    // Takes the first object with the tag in scene order and returns -1 if there is none.
    static float TagZ(const Scene& s, std::string_view tag) {
        for (const auto& o : s.Objects())
            if (o->CompareTag(tag)) return o->transform().Position().z;
        return -1;
    }
};

TEST_F(ShippedFinaleTest, EveryLevelEndsInRowsThatCloseTheTrackBetweenTheFinishAndItsEnd) {
    int levels = 0;
    for (const test::LevelLayout& level : test::ShippedLevelLayouts()) {
        SCOPED_TRACE(level.name);
        const auto& scene = level.scene;
        const auto builders = scene->FindObjectsOfType<FinalBarrelRows>(true);
        ASSERT_EQ(builders.size(), 1u) << "one finale";
        ASSERT_EQ(scene->FindObjectsOfType<FinishManager>(true).size(), 1u);
        const FinalBarrelRows& rows = *builders[0];
        const Object& barrel = *rows.finalObjectTemplate.root;
        const FinalObject& v = *barrel.GetComponent<FinalObject>();
        const PlayerMovement& runner = *scene->FindObjectOfType<PlayerMovement>(true);
        const Vec2 clamp = runner.movementList[0].clamp;
        const float runnerHalf = 0.5f * (Extent(runner.object(), 0).to - Extent(runner.object(), 0).from);
        const Vec3 p = rows.transform().Position();
        const int count = FinalBarrelRows::RowCount(rows.rowCount);
        ASSERT_GE(count, 8) << "room for a strong gun to go far";

        const Span first = Extent(barrel, 2, p.z);
        const Span last = Extent(barrel, 2, p.z + rows.rowSpacing * static_cast<float>(count - 1));
        EXPECT_GT(first.from, TagZ(*scene, Tags::Finish) + 10.0f) << "the rows stand after the finish line";
        EXPECT_LT(last.to + 2.0f, TagZ(*scene, Tags::HardFinish)) << "and before the end, sign included";

        std::vector<Span> row;
        for (int c = 0; c < FinalBarrelRows::kColumns; ++c) {
            const Span x = Extent(barrel, 0, p.x + rows.columnSpacing * static_cast<float>(c));
            row.push_back(x);
            EXPECT_TRUE(x.from > -3.5f && x.to < 3.5f) << "on the track";
        }
        EXPECT_FALSE(LeavesAGap(row, clamp, runnerHalf)) << "a runner cannot slip past a row";

        // A broken barrel's prize lands beyond it and before the next row, where the runner runs.
        const Object& prize = *v.prizeObject;
        EXPECT_TRUE(prize.CompareTag(Tags::Money));
        const Span prizeZ =
            Extent(prize, 2, v.prizeLanding->Position().z + 2.5f - prize.transform().Position().z);
        EXPECT_GT(prizeZ.from, Extent(barrel, 2).to);
        EXPECT_LT(prizeZ.to, Extent(barrel, 2, rows.rowSpacing).from);
        const Span runnerY = Extent(runner.object(), 1);
        EXPECT_TRUE(runnerY.Holds(v.prizeLanding->Position().y)) << "at the runner's height";

        // Bullets fly at the muzzle's height: barrels and collectables stand tall enough to take them.
        const ShootingScript& gun = *runner.object().GetComponent<ShootingScript>();
        const float muzzle = gun.tip.shootPositions[0]->Position().y;
        EXPECT_TRUE(Extent(barrel, 1).Holds(muzzle + 0.2f) && Extent(barrel, 1).Holds(muzzle - 0.2f));
        for (const FinalCollectableRows* gems : scene->FindObjectsOfType<FinalCollectableRows>(true)) {
            const Object& gem = *gems->finalObjectTemplate.root;
            EXPECT_TRUE(Extent(gem, 1).Holds(muzzle + 0.2f) && Extent(gem, 1).Holds(muzzle - 0.2f));
            for (const Object* coin : gem.GetComponent<FinalCollectable>()->prizes)
                EXPECT_TRUE(coin->CompareTag(Tags::Money) && runnerY.Holds(coin->transform().Position().y));
            const float lastGems =
                gems->transform().Position().z + gems->rowSpacing * std::ceil(gems->rowCount - 1);
            EXPECT_GT(gems->transform().Position().z, TagZ(*scene, Tags::Finish))
                << "collectables in the finale";
            EXPECT_LT(Extent(gem, 2, lastGems).to + 10.0f, first.from) << "well before the barrels";
        }
        ++levels;
    }
    EXPECT_GE(levels, 5);
}

TEST_F(ShippedFinaleTest, EveryKindAppearsAcrossTheLevelsAndTrackBarrelsLeaveALaneFree) {
    int withCollectables = 0, withTrackBarrels = 0, levels = 0;
    for (const test::LevelLayout& level : test::ShippedLevelLayouts()) {
        SCOPED_TRACE(level.name);
        const auto& scene = level.scene;
        withCollectables += scene->FindObjectsOfType<FinalCollectableRows>(true).empty() ? 0 : 1;
        const PlayerMovement& runner = *scene->FindObjectOfType<PlayerMovement>(true);
        const float runnerHalf = 0.5f * (Extent(runner.object(), 0).to - Extent(runner.object(), 0).from);
        std::vector<std::pair<Span, Span>> barrels;  // z, x
        for (const FinalObject* b : scene->FindObjectsOfType<FinalObject>(true)) {
            ASSERT_TRUE(b->onTrack) << "a level places finale barrels through its row builder only";
            barrels.push_back({Extent(b->object(), 2), Extent(b->object(), 0)});
            EXPECT_GT(b->power, 0.0f);
            EXPECT_LT(barrels.back().first.to, TagZ(*scene, Tags::Finish));
        }
        withTrackBarrels += barrels.empty() ? 0 : 1;
        for (const auto& [z, x] : barrels) {
            std::vector<Span> row;
            for (const auto& [z2, x2] : barrels)
                if (z2.from <= z.to + 2 * runnerHalf && z.from <= z2.to + 2 * runnerHalf) row.push_back(x2);
            EXPECT_TRUE(LeavesAGap(row, runner.movementList[0].clamp, runnerHalf))
                << "the track barrels at z " << z.from << " close every lane";
        }
        ++levels;
    }
    EXPECT_EQ(withCollectables, levels - 1) << "final collectables from the second level on";
    EXPECT_GE(withTrackBarrels, 3);
}

TEST_F(ShippedFinaleTest, TheBarrelPowersRiseRowByRow) {
    TextAsset doc;
    std::string error;
    ASSERT_TRUE(LoadTextAsset("VarilPowers", doc, error)) << error;
    FinalBarrelPowers powers;
    ASSERT_TRUE(ReadPlainRecord(doc.text, powers).ok);
    ASSERT_GE(powers.barrelPowers.size(), 8u);
    EXPECT_GT(powers.barrelPowers.front(), 0);
    for (std::size_t i = 1; i < powers.barrelPowers.size(); ++i)
        EXPECT_GT(powers.barrelPowers[i], powers.barrelPowers[i - 1]) << "row " << i;
}

}  // namespace
}  // namespace rs
