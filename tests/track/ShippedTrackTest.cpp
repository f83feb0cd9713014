// The doors and gates of the shipped levels, as a runner meets them: each can be taken (a door of
// a pair without touching the other, a gate from any lane), each trigger is deep enough for fast
// bullets, and the stretch before each is clear of anything that would stop the bullets meant
// for it.
#include <gtest/gtest.h>

#include "game/level/Tags.h"
#include "game/player/PlayerMovement.h"
#include "game/track/CollectableButtons.h"
#include "game/track/DecisionGate.h"
#include "game/track/SingleDoorScript.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "support/ShippedLayouts.h"

namespace rs {
namespace {

// The gun's range at the start, and the room a player needs to shoot a target before reaching it.
constexpr float kRoom = 25.0f;
// Fired bullets cover 0.72 m a physics step; a target's trigger is at least this deep.
constexpr float kMinDepth = 0.5f;

struct Box {
    float x0, x1, z0, z1;
};

bool WorldBox(const Object& o, Box& out) {
    const auto* box = o.GetComponent<BoxCollider>();
    if (!box) return false;
    const Vec3 scale = o.transform().LossyScale();
    const Vec3 c = o.transform().Position() + box->center * scale;
    const Vec3 h = glm::abs(box->size * scale) * 0.5f;
    out = {c.x - h.x, c.x + h.x, c.z - h.z, c.z + h.z};
    return true;
}

TEST(ShippedTrackTest, EveryDoorAndGateCanBeShotAndTaken) {
    int doors = 0, gates = 0;
    for (const test::LevelLayout& level : test::ShippedLevelLayouts()) {
        SCOPED_TRACE(level.name);
        Scene& scene = *level.scene;
        const PlayerMovement* runner = scene.FindObjectOfType<PlayerMovement>(true);
        if (!runner) continue;  // nothing here for a runner to shoot or take
        Box body{};
        ASSERT_TRUE(WorldBox(runner->object(), body));
        const float half = 0.5f * (body.x1 - body.x0);
        const Vec2 clamp = runner->movementList.at(0).clamp;

        // What a bullet stops at: everything that reacts to it, the runner aside.
        std::vector<std::pair<const Object*, Box>> stoppers;
        for (const auto& o : scene.Objects()) {
            Box b{};
            if (o->TakesTriggerCalls() && !o->CompareTag(Tags::Player) && WorldBox(*o, b))
                stoppers.push_back({o.get(), b});
        }
        // Nothing that stops bullets stands in the target's lanes in the stretch before it.
        auto roomBefore = [&](const Object& target, const Box& lanes) {
            for (const auto& [o, b] : stoppers) {
                if (o == &target || o->transform().IsChildOf(target.transform())) continue;
                if (b.x1 <= lanes.x0 || b.x0 >= lanes.x1) continue;
                EXPECT_FALSE(b.z1 > lanes.z0 - kRoom && b.z1 < lanes.z0)
                    << o->name() << " at z " << b.z1 << " stands in the " << kRoom << " m before "
                    << target.name() << " at z " << lanes.z0;
            }
        };

        const auto allDoors = scene.FindObjectsOfType<SingleDoorScript>(true);
        for (const SingleDoorScript* d : allDoors) {
            ++doors;
            Box b{};
            ASSERT_TRUE(WorldBox(d->object(), b)) << "a door has a box trigger";
            EXPECT_GE(b.z1 - b.z0, kMinDepth);
            EXPECT_GE(b.x0, clamp.x - half - 1.5f);
            EXPECT_LE(b.x1, clamp.y + half + 1.5f) << "on the track";
            for (const SingleDoorScript* other : allDoors) {
                Box o{};
                if (other == d || other->transform().Position().z != d->transform().Position().z) continue;
                ASSERT_TRUE(WorldBox(other->object(), o));
                // A runner fully inside this door, and within its clamp, touches the other not at all.
                float from = std::max(b.x0 + half, clamp.x), to = std::min(b.x1 - half, clamp.y);
                if (b.x0 < o.x0) {
                    to = std::min(to, o.x0 - half);
                } else {
                    from = std::max(from, o.x1 + half);
                }
                EXPECT_GT(to - from, 0.1f) << "the door at x " << d->transform().Position().x << ", z "
                                           << b.z0 << " cannot be taken without touching its pair";
            }
            roomBefore(d->object(), b);
        }
        for (const DecisionGate* g : scene.FindObjectsOfType<DecisionGate>(true)) {
            ++gates;
            Box b{};
            ASSERT_TRUE(WorldBox(g->object(), b)) << "a gate has a box trigger";
            EXPECT_LE(b.x0, clamp.x - half);
            EXPECT_GE(b.x1, clamp.y + half) << "the runner cannot steer past a gate";
            for (const CollectableButtons* button :
                 g->object().GetComponentsInChildren<CollectableButtons>()) {
                Box k{};
                ASSERT_TRUE(WorldBox(button->object(), k));
                EXPECT_GE(k.z1 - k.z0, kMinDepth);
                EXPECT_TRUE(k.x0 < clamp.y && k.x1 > clamp.x) << "a button the gun can be aimed at";
                roomBefore(g->object(), k);
            }
        }
    }
    EXPECT_GT(doors, 10);
    EXPECT_GT(gates, 5);
}

}  // namespace
}  // namespace rs
