// What the player bot knows of layered blocks: while a block lasts and is within the gun's range,
// stand in line with it so that every shot wears it down.
#include <memory>
#include <vector>

#include "game/level/BotSense.h"
#include "game/level/LevelContext.h"
#include "game/track/CollectablePosition.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Scene.h"

namespace rs {
namespace {

constexpr float kWeight = 4.0f;  // more than a coin, far less than an obstacle
constexpr float kAim = 0.15f;    // lanes within this (plus the runner's half width) hit it
constexpr float kDefaultRange = 20.0f;

class BlockSense : public BotSense {
  public:
    void Find(Scene& scene) override {
        level_ = &LevelContext::Of(scene);
        blocks_ = scene.FindObjectsOfType<CollectablePosition>(true);
    }
    void Report(const BotView& view, std::vector<BotTarget>& out) const override {
        const ShootingScript* gun = level_ ? level_->gun.get() : nullptr;
        const float range = gun ? gun->stats.currentRange : kDefaultRange;
        for (const CollectablePosition* b : blocks_) {
            if (b->Finished() || !b->object().ActiveInHierarchy()) continue;
            const Vec3 p = b->transform().Position();
            if (p.z < view.runner.z - view.behind || p.z > view.runner.z + range) continue;
            out.push_back({p, kAim, kWeight});
        }
    }

  private:
    const LevelContext* level_ = nullptr;
    std::vector<CollectablePosition*> blocks_;
};

}  // namespace

RS_REGISTER_BOT_SENSE(blocks, [] { return std::unique_ptr<BotSense>(new BlockSense()); });

}  // namespace rs
