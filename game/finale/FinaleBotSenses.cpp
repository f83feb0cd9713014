// What the player bot knows of barrels. In the finale it steers into the column whose barrels it
// can wear down the furthest before the runner reaches them (the weakest column when it can break
// none), so that it stops at as high a row as it can. An unbroken barrel standing on the track
// knocks the runner back: keep clear of it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "game/finale/FinalBarrelRows.h"
#include "game/finale/FinalObject.h"
#include "game/finale/FinishManager.h"
#include "game/level/BotSense.h"
#include "game/level/LevelContext.h"
#include "game/player/PlayerMovement.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace rs {
namespace {

constexpr float kColumnWeight = 30.0f;  // well above a coin, well below an obstacle
constexpr float kAimReach = -0.3f;      // aim at the column's middle, not its edge
constexpr float kBarrelRoom = 0.15f;
constexpr float kRunnerReach = 1.1f;  // a barrel's half depth plus the runner's: where they touch
constexpr float kSideSpeed = 3.0f;    // metres a second the bot steers the runner sideways, about

// Power per second the gun delivers along its line: each firing cycle fires every cylinder's
// bullet standing at the muzzle; over a turn of the ring that is the ring's mean power.
float GunDamagePerSecond(const ShootingScript& gun) {
    const float cylinders = static_cast<float>(gun.cylinders.loaded.size());
    if (cylinders < 1.0f || gun.stats.fireRate <= 0.0f) return 0.0f;
    const float cycle = (0.8f + 0.15f * cylinders + 0.2f) / gun.stats.fireRate;
    float perCycle = 0.0f;
    for (const BulletCase* c : gun.cylinders.loaded) {
        if (!c || c->bulletsInside.empty()) continue;
        float sum = 0.0f;
        for (const Object* b : c->bulletsInside)
            if (const BulletScript* s = b ? b->GetComponent<BulletScript>() : nullptr) sum += s->bulletPower;
        perCycle += sum / static_cast<float>(c->bulletsInside.size());
    }
    return perCycle / cycle;
}

class FinaleSense : public BotSense {
  public:
    // The rows are laid out on the level's first frame: they are looked up in the level each frame.
    void Find(Scene& scene) override { level_ = &LevelContext::Of(scene); }

    void Report(const BotView& view, std::vector<BotTarget>& out) const override {
        if (!level_) return;
        const FinishManager* finish = level_->finish.get();
        const ShootingScript* gun = level_->gun.get();
        const PlayerMovement* runner = level_->runner.get();
        if (!finish || !gun || !runner || finish->barrels.empty()) return;
        // The rows stand one behind the other, so the nearest barrel is in the first or the last
        // row: while it is beyond sight, no column is looked at.
        const std::size_t count = finish->barrels.size();
        const std::size_t row = std::min<std::size_t>(FinalBarrelRows::kColumns, count);
        float nearest = std::numeric_limits<float>::max();
        for (std::size_t k = 0; k < row; ++k)
            for (const std::size_t i : {k, count - 1 - k})
                if (const Object* o = finish->barrels[i])
                    nearest = std::min(nearest, o->transform().Position().z);
        if (nearest - kRunnerReach - view.runner.z >= gun->stats.currentRange + view.lookAhead) return;
        const float speed = std::max(0.1f, runner->forwardMovementSpeed);
        const float rate = GunDamagePerSecond(*gun);
        const float ownX = level_->finaleColumns.Nearest(view.runner.x);
        int bestColumn = -1, bestRow = -1;
        float bestLeft = 0.0f, bestX = 0.0f, bestAhead = 0.0f;
        bool looking = false;
        for (int c = 0; c < FinalBarrelRows::kColumns; ++c) {
            // Walk the column's unbroken barrels ahead: the runner stops at the first whose power
            // outlasts what the gun delivers before the runner gets there. A column with none left
            // ahead is cleared to its end.
            float needed = 0.0f, firstAhead = -1.0f, x = 0.0f;
            int stopRow = -1, lastRow = -1;
            float left = 0.0f;
            for (std::size_t i = static_cast<std::size_t>(c); i < finish->barrels.size();
                 i += FinalBarrelRows::kColumns) {
                const Object* o = finish->barrels[i];
                const FinalObject* barrel = o ? o->GetComponent<FinalObject>() : nullptr;
                if (!barrel) continue;
                const Vec3 p = o->transform().Position();
                x = p.x;
                lastRow = std::max(lastRow, barrel->row);
                if (barrel->Broken()) continue;
                const float ahead = p.z - kRunnerReach - view.runner.z;
                if (ahead < 0.0f) continue;
                if (firstAhead < 0.0f) firstAhead = ahead;
                // Bullets reach the column once its first barrel is in range.
                const float shooting = ahead - std::max(0.0f, firstAhead - gun->stats.currentRange);
                // Bullets go where the runner is: a column it would cross to stands unshot on the
                // way, and a barrel the body meets before it is in line stops it there.
                const bool own = std::abs(p.x - ownX) < 0.01f;
                const float crossing = std::abs(p.x - view.runner.x) / kSideSpeed * speed;
                if (!own && ahead < crossing) {
                    left = std::max(0.0f, barrel->power);
                    stopRow = barrel->row;
                    break;
                }
                needed += std::max(0.0f, barrel->power);
                left = needed - rate * shooting / speed;
                stopRow = barrel->row;
                if (left > 0.0f) break;
                stopRow = barrel->row + 1;
            }
            if (lastRow < 0) continue;
            if (firstAhead < 0.0f) {
                stopRow = lastRow + 1;
                firstAhead = 0.0f;
            }
            looking = looking || firstAhead < gun->stats.currentRange + view.lookAhead;
            // Of two columns that stop at the same row, the one with less power left to break
            // there; when both are cleared to their end, what would be spared says nothing, and the
            // nearer one wins: crossing to the other gains no row, and the body meets a barrel on
            // the way.
            const bool cleared = left <= 0.0f && bestLeft <= 0.0f;
            const bool tie = cleared || std::abs(left - bestLeft) <= 1e-3f;
            const bool better =
                bestColumn < 0 || stopRow > bestRow || (stopRow == bestRow && !tie && left < bestLeft) ||
                (stopRow == bestRow && tie && std::abs(x - view.runner.x) < std::abs(bestX - view.runner.x));
            if (better) {
                bestColumn = c;
                bestRow = stopRow;
                bestLeft = left;
                bestX = x;
                bestAhead = firstAhead;
            }
        }
        if (bestColumn < 0 || !looking) return;
        // The column's first barrel ahead is where the runner has to be in it by.
        out.push_back({Vec3(bestX, view.runner.y, view.runner.z + std::max(1.0f, bestAhead)), kAimReach,
                       kColumnWeight});
    }

  private:
    const LevelContext* level_ = nullptr;
};

// Track barrels: keep clear of each while it stands unbroken.
class TrackBarrelSense : public BotSense {
  public:
    void Find(Scene& scene) override {
        found_.clear();
        for (FinalObject* b : scene.FindObjectsOfType<FinalObject>(true))
            if (b->onTrack) found_.push_back({b, b->object().GetComponent<BoxCollider>()});
    }

    void Report(const BotView& view, std::vector<BotTarget>& out) const override {
        for (const Found& f : found_) {
            const Object& o = f.barrel->object();
            if (o.IsDestroyed() || !o.ActiveInHierarchy() || f.barrel->Broken()) continue;
            if (f.box && !f.box->enabled()) continue;
            const Vec3 p = o.transform().Position();
            if (!view.Sees(p)) continue;
            const float half = f.box ? 0.5f * std::abs(f.box->size.x * o.transform().LossyScale().x) : 0.5f;
            out.push_back({p, half + kBarrelRoom, -100.0f});
        }
    }

  private:
    struct Found {
        FinalObject* barrel;
        BoxCollider* box;
    };
    std::vector<Found> found_;
};

}  // namespace

RS_REGISTER_BOT_SENSE(finale, [] { return std::unique_ptr<BotSense>(new FinaleSense()); });
RS_REGISTER_BOT_SENSE(trackBarrels, [] { return std::unique_ptr<BotSense>(new TrackBarrelSense()); });

}  // namespace rs
