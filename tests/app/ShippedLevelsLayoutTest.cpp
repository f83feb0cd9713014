// The shipped levels are edited by hand: each must still be one a runner can finish. Every
// obstacle and coin stands on the track, the finish line comes before the end of the track, and no
// row of obstacles closes every lane the runner can steer to.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/Tags.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "support/ShippedLayouts.h"

namespace rs {
namespace {

struct Span {
    float from, to;
};

// The world extent of an object's box collider along x and z.
bool Extent(const Object& o, Span& x, Span& z) {
    const auto* box = o.GetComponent<BoxCollider>();
    if (!box) return false;
    const Vec3 scale = o.transform().LossyScale();
    const Vec3 centre = o.transform().Position() + box->center * scale;
    const Vec3 half = glm::abs(box->size * scale) * 0.5f;
    x = {centre.x - half.x, centre.x + half.x};
    z = {centre.z - half.z, centre.z + half.z};
    return true;
}

// Whether some runner position within the steering clamp clears every obstacle of the row.
bool LeavesAGap(const std::vector<Span>& blocked, Vec2 clamp, float halfWidth) {
    std::vector<Span> centres;  // where the runner's centre would touch an obstacle
    for (const Span& b : blocked) centres.push_back({b.from - halfWidth, b.to + halfWidth});
    std::sort(centres.begin(), centres.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    float free = clamp.x;
    for (const Span& c : centres) {
        if (c.from > free) return true;
        free = std::max(free, c.to);
    }
    return free < clamp.y;
}

TEST(ShippedLevelsLayoutTest, EveryLevelCanBeRunToItsEnd) {
    int levels = 0;
    for (const test::LevelLayout& level : test::ShippedLevelLayouts()) {
        SCOPED_TRACE(level.name);
        Scene& scene = *level.scene;
        ++levels;
        const PlayerMovement* runner = scene.FindObjectOfType<PlayerMovement>(true);
        ASSERT_NE(runner, nullptr);
        ASSERT_FALSE(runner->movementList.empty());
        const Vec2 clamp = runner->movementList[0].clamp;
        Span runnerX{}, runnerZ{};
        ASSERT_TRUE(Extent(runner->object(), runnerX, runnerZ));
        const float halfWidth = 0.5f * (runnerX.to - runnerX.from);
        const Object* track = scene.Find("Track");
        ASSERT_NE(track, nullptr);
        Span trackX{}, trackZ{};
        ASSERT_TRUE(Extent(*track, trackX, trackZ));
        EXPECT_GE(clamp.x - halfWidth, trackX.from) << "the runner can steer off the track";
        EXPECT_LE(clamp.y + halfWidth, trackX.to) << "the runner can steer off the track";

        float finish = -1, end = -1;
        std::vector<std::pair<Span, Span>> obstacles;  // z, x
        for (const auto& o : scene.Objects()) {
            Span x{}, z{};
            if (o->CompareTag(Tags::Finish)) finish = o->transform().Position().z;
            if (o->CompareTag(Tags::HardFinish)) end = o->transform().Position().z;
            if (!o->CompareTag(Tags::Obstacle) && !o->CompareTag(Tags::Money)) continue;
            const Vec3 p = o->transform().Position();
            EXPECT_TRUE(p.x > trackX.from && p.x < trackX.to && p.z > trackZ.from && p.z < trackZ.to)
                << o->name() << " at (" << p.x << ", " << p.z << ") is off the track";
            if (o->CompareTag(Tags::Obstacle) && Extent(*o, x, z)) obstacles.push_back({z, x});
        }
        EXPECT_GT(finish, runner->transform().Position().z) << "a finish line ahead of the runner";
        EXPECT_GT(end, finish) << "the end of the track beyond the finish line";
        EXPECT_LT(end, trackZ.to) << "the end of the track on the track";
        // Obstacles whose depths overlap stand in one row.
        std::sort(obstacles.begin(), obstacles.end(),
                  [](const auto& a, const auto& b) { return a.first.from < b.first.from; });
        for (std::size_t i = 0; i < obstacles.size();) {
            std::vector<Span> row = {obstacles[i].second};
            float rowEnd = obstacles[i].first.to;
            std::size_t k = i + 1;
            for (; k < obstacles.size() && obstacles[k].first.from <= rowEnd + 2 * halfWidth; ++k) {
                row.push_back(obstacles[k].second);
                rowEnd = std::max(rowEnd, obstacles[k].first.to);
            }
            EXPECT_TRUE(LeavesAGap(row, clamp, halfWidth))
                << "the obstacles at z " << obstacles[i].first.from << " close every lane";
            i = k;
        }
    }
    EXPECT_GE(levels, 5);
}

}  // namespace
}  // namespace rs
