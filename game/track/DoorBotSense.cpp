#include "game/track/DoorBotSense.h"

#include <algorithm>
#include <cmath>

#include "game/level/LevelContext.h"
#include "game/player/PlayerMovement.h"
#include "game/track/SingleDoorScript.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace rs {
namespace {
constexpr float kRunnerHalfWidth = 0.45f;  // as the bot's lanes count it
constexpr float kInside = 0.1f;            // a wanted door is gone through with this much room
constexpr float kClear = 0.15f;            // and an unwanted one kept clear by this much
constexpr float kSpare = 0.01f;            // where the track leaves less, this much

float MeanBulletPower(const ShootingScript& gun) {
    float sum = 0;
    int n = 0;
    for (const BulletCase* c : gun.cylinders.loaded) {
        if (!c) continue;
        for (const Object* b : c->bulletsInside)
            if (const BulletScript* s = b ? b->GetComponent<BulletScript>() : nullptr) {
                sum += s->bulletPower;
                ++n;
            }
    }
    return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}
}  // namespace

float DoorBotSense::HitsBefore(const ShootingScript& gun, float distance, float speed) {
    const float cylinders = static_cast<float>(std::max<std::size_t>(1, gun.cylinders.loaded.size()));
    if (gun.stats.fireRate <= 0.0f || speed <= 0.0f) return 0.0f;
    const float cycle = (0.8f + 0.15f * cylinders + 0.2f) / gun.stats.fireRate;
    const float perShot = gun.stats.spreadShotUnlocked ? 2.0f : 1.0f;
    const float seconds = std::clamp(std::min(distance, gun.stats.currentRange), 0.0f, 1e4f) / speed;
    return std::floor(seconds / cycle * cylinders * perShot);
}

float DoorBotSense::Gain(DoorType kind, float amount, const ShootingScript& gun) {
    // The bounds are the gun's own (ShootingScript's door upgrades).
    auto share = [](float before, float after) { return before > 1e-4f ? after / before - 1.0f : 0.0f; };
    switch (kind) {
        case DoorType::FireRate:
            return share(gun.stats.fireRate,
                         std::max(0.5f, gun.stats.fireRate + gun.stats.rateIncreaseAmount * amount));
        case DoorType::FireRange:
            return share(gun.stats.currentRange,
                         std::max(2.0f, gun.stats.currentRange + gun.stats.rangeIncreaseAmount * amount));
        case DoorType::FirePower:
            // Past twice the power, the collectables fall about as fast as they can.
            return kPowerShare *
                   std::min(1.0f,
                            share(gun.stats.power,
                                  std::max(0.5f, gun.stats.power + gun.stats.powerIncreaseAmount * amount)));
        case DoorType::SpreadShot:
            return gun.stats.spreadShotUnlocked ? 0.0f : 1.0f;
    }
    return 0.0f;
}

float DoorBotSense::Worth(const SingleDoorScript& door, const ShootingScript& gun, float distance,
                          float speed) {
    float hits = HitsBefore(gun, distance, speed);
    if (door.locked) {
        if (hits < static_cast<float>(door.lockPower)) return 0.0f;
        hits -= static_cast<float>(door.lockPower);
    }
    return kWorthOfDouble * Gain(door.doorType, door.amount + hits * MeanBulletPower(gun), gun);
}

void DoorBotSense::Find(Scene& scene) {
    level_ = &LevelContext::Of(scene);
    found_.clear();
    for (SingleDoorScript* d : scene.FindObjectsOfType<SingleDoorScript>(true)) {
        Collider* c = d->object().GetComponent<Collider>();
        found_.push_back({d, c, dynamic_cast<const BoxCollider*>(c)});
    }
}

void DoorBotSense::Report(const BotView& view, std::vector<BotTarget>& out) const {
    const ShootingScript* gun = level_ ? level_->gun.get() : nullptr;
    const PlayerMovement* runner = level_ ? level_->runner.get() : nullptr;
    if (!gun) return;
    const float speed = runner ? runner->forwardMovementSpeed : 0.0f;
    // A door is worth aiming at from as far as the gun reaches.
    const float reach = std::max(view.lookAhead, gun->stats.currentRange);
    for (const Found& f : found_) {
        const Object& o = f.door->object();
        if (o.IsDestroyed() || !o.ActiveInHierarchy() || f.door->Passed()) continue;
        if (f.collider && !f.collider->enabled()) continue;
        const Vec3 p = o.transform().Position();
        if (p.z <= view.runner.z - view.behind || p.z >= view.runner.z + reach) continue;
        const float worth = Worth(*f.door, *gun, std::max(0.0f, p.z - view.runner.z), speed);
        if (worth == 0.0f) continue;
        float half = 0.5f;
        if (f.box) half = 0.5f * std::abs(f.box->size.x * o.transform().LossyScale().x);
        // A wanted door counts only for lanes where the runner passes it alone; an unwanted one
        // for every lane where the runner would touch it.
        float reported =
            worth > 0.0f ? std::max(0.0f, half - 2.0f * kRunnerHalfWidth - kInside) : half + kClear;
        // The room kept from an unwanted door is to spare, never more than the runner's reach
        // leaves on its wider side: a door across the middle is passed by at the clamp.
        if (worth < 0.0f && runner) {
            const float room = std::max(p.x - runner->xClamp.x, runner->xClamp.y - p.x) - kRunnerHalfWidth;
            reported = std::max(half, std::min(reported, room - kSpare));
        }
        out.push_back({p, reported, worth});
    }
}

RS_REGISTER_BOT_SENSE(doors, [] { return std::unique_ptr<BotSense>(new DoorBotSense()); });

}  // namespace rs
