// What the shipped levels hold as a designed whole: every level has the game's own parts, every
// kind of thing appears somewhere, an obstacle row is seen well before the runner reaches it, and
// a level's mini games never hand the gun more cases than it can take as cylinders (more would
// merge all of them into one).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "game/finale/FinalBarrelRows.h"
#include "game/finale/FinalCollectableRows.h"
#include "game/finale/FinalObject.h"
#include "game/finale/FinishManager.h"
#include "game/level/GameSpecs.h"
#include "game/level/Tags.h"
#include "game/minigame/CollectablePieceCollector.h"
#include "game/minigame/MiniGameMain.h"
#include "game/player/CoinPickup.h"
#include "game/player/PlayerMovement.h"
#include "game/scenery/SinglePlatform.h"
#include "game/scenery/SkyboxManager.h"
#include "game/scenery/TextureMover.h"
#include "game/shop/UpgradeManager.h"
#include "game/track/CollectablePosition.h"
#include "game/track/DecisionGate.h"
#include "game/track/SingleDoorScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Scene.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/TextAsset.h"
#include "platform/physics/BoxCollider.h"
#include "support/ShippedLayouts.h"

namespace rs {
namespace {

// Seconds of running in which an obstacle row must be in plain view.
constexpr float kSeenFor = 3.0f;
constexpr float kRunnerSpeed = 4.0f;  // the "Speed" tuning default

struct Span {
    float from, to;
    bool Overlaps(const Span& o) const { return from < o.to && o.from < to; }
};

// An object's box collider along x (axis 0) or z (axis 2), in the world.
bool Extent(const Object& o, int axis, Span& out) {
    const auto* box = o.GetComponent<BoxCollider>();
    if (!box) return false;
    const float scale = std::abs(o.transform().LossyScale()[axis]);
    const float centre = o.transform().Position()[axis] + box->center[axis] * scale;
    const float half = 0.5f * box->size[axis] * scale;
    out = {centre - half, centre + half};
    return true;
}

class ShippedLevelsDesignTest : public testing::Test {
  protected:
    void SetUp() override {
        for (test::LevelLayout& l : test::ShippedLevelLayouts()) levels_.push_back(std::move(l.scene));
    }
    std::vector<std::unique_ptr<Scene>> levels_;
};

TEST_F(ShippedLevelsDesignTest, EveryLevelHasTheGamesPartsAndEveryKindAppearsAcrossThem) {
    ASSERT_GE(levels_.size(), 7u) << "seven levels at least";
    std::set<std::string> seen;
    for (const auto& s : levels_) {
        SCOPED_TRACE(s->name());
        const PlayerMovement* runner = s->FindObjectOfType<PlayerMovement>(true);
        ASSERT_NE(runner, nullptr);
        EXPECT_NE(runner->object().GetComponent<ShootingScript>(), nullptr) << "the runner carries the gun";
        const auto doors = s->FindObjectsOfType<SingleDoorScript>(true);
        EXPECT_FALSE(doors.empty());
        int money = 0, obstacles = 0;
        for (const auto& o : s->Objects()) {
            money += o->CompareTag(Tags::Money) && !o->GetComponentInParent<FinalObject>();  // not a prize
            obstacles += o->CompareTag(Tags::Obstacle);
            // The bot goes for every "Money" object: each one pays (prizes included).
            if (o->CompareTag(Tags::Money)) {
                EXPECT_NE(o->GetComponent<CoinPickup>(), nullptr)
                    << o->name() << " is tagged a coin but pays nothing";
            }
        }
        EXPECT_GT(money, 0) << "coins on the track";
        EXPECT_GT(obstacles, 0);
        EXPECT_EQ(s->FindObjectsOfType<FinalBarrelRows>(true).size(), 1u) << "a finale";
        EXPECT_NE(s->FindObjectOfType<UpgradeManager>(true), nullptr) << "the shop on the start screen";

        for (const SingleDoorScript* d : doors) {
            if (d->lockPower >= 1) seen.insert("a locked door");
            if (d->doorType == DoorType::SpreadShot) seen.insert("a spread door");
            for (const SingleDoorScript* other : doors)
                if (other != d && other->transform().Position().z == d->transform().Position().z)
                    seen.insert("a door pair");
        }
        if (!s->FindObjectsOfType<DecisionGate>(true).empty()) seen.insert("a gate");
        for (const CollectablePosition* b : s->FindObjectsOfType<CollectablePosition>(true))
            if (b->collectableLength == 7) seen.insert("a seven-layer block");
        if (!s->FindObjectsOfType<MiniGameMain>(true).empty()) seen.insert("a mini game");
        for (const FinalObject* b : s->FindObjectsOfType<FinalObject>(true))
            if (b->onTrack) seen.insert("a track barrel");
        if (!s->FindObjectsOfType<FinalCollectableRows>(true).empty()) seen.insert("final collectables");
        if (const FinishManager* f = s->FindObjectOfType<FinishManager>(true); f && f->highScoreSign)
            seen.insert("the high score sign");
        for (const SinglePlatform* p : s->FindObjectsOfType<SinglePlatform>(true))
            if (p->conveyorObject && p->conveyorObject->ActiveSelf() &&
                p->conveyorObject->GetComponent<TextureMover>())
                seen.insert("a scrolling conveyor");
        for (const SkyboxManager* sky : s->FindObjectsOfType<SkyboxManager>(true))
            if (sky->materials.size() >= 2) seen.insert("a cycling sky");
    }
    for (const char* kind : {"a door pair", "a locked door", "a spread door", "a gate", "a seven-layer block",
                             "a mini game", "a track barrel", "final collectables", "the high score sign",
                             "a scrolling conveyor", "a cycling sky"})
        EXPECT_TRUE(seen.count(kind)) << "no level has " << kind;
}

// A row of obstacles (they stand within a runner's depth of each other) is in plain view for the
// last seconds before it: no door, gate, block, barrel or mini game stands in front of it.
TEST_F(ShippedLevelsDesignTest, ObstacleRowsStandOutFromAfar) {
    const float clear = kSeenFor * kRunnerSpeed;
    int rows = 0;
    for (const auto& s : levels_) {
        SCOPED_TRACE(s->name());
        std::vector<Span> obstacles;  // z spans
        std::vector<std::pair<const Object*, Span>> tall;
        auto addTall = [&](const Object& o) {
            Span z{};
            if (Extent(o, 2, z)) tall.push_back({&o, z});
        };
        for (const auto& o : s->Objects())
            if (o->CompareTag(Tags::Obstacle)) {
                Span z{};
                if (Extent(*o, 2, z)) obstacles.push_back(z);
            }
        for (const SingleDoorScript* d : s->FindObjectsOfType<SingleDoorScript>(true)) addTall(d->object());
        for (const DecisionGate* g : s->FindObjectsOfType<DecisionGate>(true)) addTall(g->object());
        for (const CollectablePosition* b : s->FindObjectsOfType<CollectablePosition>(true))
            addTall(b->object());
        for (const FinalObject* b : s->FindObjectsOfType<FinalObject>(true)) addTall(b->object());
        for (const MiniGameMain* m : s->FindObjectsOfType<MiniGameMain>(true))
            for (const Transform* holder : m->caseParents)
                if (holder) addTall(holder->object());
        std::sort(obstacles.begin(), obstacles.end(),
                  [](const Span& a, const Span& b) { return a.from < b.from; });
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            if (i > 0 && obstacles[i].from < obstacles[i - 1].to + 1.0f) continue;  // the same row
            ++rows;
            const Span view{obstacles[i].from - clear, obstacles[i].from};
            for (const auto& [o, z] : tall)
                EXPECT_FALSE(z.Overlaps(view))
                    << o->name() << " at z " << z.from << " hides the obstacles at z " << obstacles[i].from;
        }
    }
    EXPECT_GT(rows, 10);
}

// The cases a mini game can show: the last threshold its blocks' parts can reach, each part of
// layer i worth the layer's amount.
int MostCases(const MiniGameMain& game, const std::vector<const CollectablePosition*>& blocks,
              const std::vector<int>& thresholds, const std::vector<float>& amounts) {
    float power = 0;
    for (const CollectablePosition* b : blocks) {
        const Object* layer = b->singleCollectableTemplate.root;
        int parts = 0;
        if (layer)
            for (const Transform* child : layer->transform().Children())
                parts += child->object().name().find("Text") == std::string::npos;
        for (int i = 0; i < b->collectableLength && i < static_cast<int>(amounts.size()); ++i)
            power += static_cast<float>(parts) * amounts[static_cast<std::size_t>(i)];
    }
    int cases = 0;
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        if (power >= static_cast<float>(thresholds[i])) cases = static_cast<int>(i);
    return std::min(cases, static_cast<int>(game.bulletCases.size()));
}

TEST_F(ShippedLevelsDesignTest, ALevelsMiniGamesNeverHandTheGunMoreThanSixCylinders) {
    TextAsset doc;
    std::string error;
    ASSERT_TRUE(LoadTextAsset("GameSpecs", doc, error)) << error;
    GameSpecs specs;
    ASSERT_TRUE(ReadPlainRecord(doc.text, specs).ok);
    for (std::size_t n = 0; n < levels_.size(); ++n) {
        const Scene& s = *levels_[n];
        SCOPED_TRACE(s.name());
        // Each block's parts ride into the first collector ahead of them.
        const auto games = s.FindObjectsOfType<MiniGameMain>(true);
        std::map<const MiniGameMain*, std::vector<const CollectablePosition*>> fed;
        for (const CollectablePosition* b : s.FindObjectsOfType<CollectablePosition>(true)) {
            const MiniGameMain* into = nullptr;
            float nearest = 1e9f;
            for (const MiniGameMain* g : games) {
                const auto* c = g->object().GetComponentInChildren<CollectablePieceCollector>();
                const float z = c ? c->transform().Position().z : -1e9f;
                if (z > b->transform().Position().z && z < nearest) {
                    nearest = z;
                    into = g;
                }
            }
            if (into) fed[into].push_back(b);
        }
        // The first level is played at "Level" 1, where a mini game keeps its own thresholds.
        int cases = 0;
        for (const MiniGameMain* g : games)
            cases += MostCases(*g, fed[g], n == 0 ? g->powerNeededForMiniGame : specs.miniGamePowers,
                               specs.collectableMiniGameAddAmounts);
        EXPECT_GE(cases, 2) << "a mini game that can give the gun a few cylinders";
        EXPECT_LE(1 + cases, ShootingScript::kMaxCylinders)
            << "the mini games would merge the gun's cylinders";
    }
}

}  // namespace
}  // namespace rs
