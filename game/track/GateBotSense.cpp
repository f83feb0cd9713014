/*
 * Tells the player bot where to stand so that its shots hit a decision gate's buttons. Find lists
 * the buttons that sit under a gate, and Report turns those still in play into targets, each time
 * from the current positions and gun range. Find has to run first: until level_ is set, Report
 * adds nothing.
 */
#include "game/track/GateBotSense.h"

#include <algorithm>
#include <cmath>

#include "game/level/LevelContext.h"
#include "game/track/CollectableButtons.h"
#include "game/track/DecisionGate.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace rs {
namespace {
constexpr float kRunnerHalfWidth = 0.45f;  // as the bot's lanes count it
constexpr float kAimRoom = 0.3f;           // the muzzle stays this far inside the button's edge
}  // namespace

void GateBotSense::Find(Scene& scene) {
    level_ = &LevelContext::Of(scene);
    found_.clear();
    for (const CollectableButtons* b : scene.FindObjectsOfType<CollectableButtons>(true)) {
        const DecisionGate* gate = b->object().GetComponentInParent<DecisionGate>();
        if (gate) found_.push_back({gate, b, b->object().GetComponent<BoxCollider>()});
    }
}

void GateBotSense::Report(const BotView& view, std::vector<BotTarget>& out) const {
    const ShootingScript* gun = level_ ? level_->gun.get() : nullptr;
    if (!gun) return;
    const float reach = std::max(view.lookAhead, gun->stats.currentRange);
    // Bullets leave the muzzle, which stands beside the runner's middle.
    const float muzzle = gun->firing.shootPosition
                             ? gun->firing.shootPosition->Position().x - gun->transform().Position().x
                             : 0.0f;
    for (const Found& f : found_) {
        const Object& o = f.button->object();
        if (f.gate->taken || o.IsDestroyed() || !o.ActiveInHierarchy()) continue;
        const Vec3 p = o.transform().Position();
        const float distance = p.z - view.runner.z;
        if (distance <= 0.0f || distance >= reach) continue;
        // Drops the button whose turn it is not. With a range of 20 the switch lies at 9: at
        // distance 12 the count button is kept, at 8 the power button.
        if (f.button->power != AimsAtPower(distance, gun->stats.currentRange)) continue;
        float half = 0.5f;
        if (f.box) half = 0.5f * std::abs(f.box->size.x * o.transform().LossyScale().x);
        // Shifting the target by the muzzle's offset lines up the muzzle, not the body. A button 2
        // wide leaves 1 - 0.3 - 0.45 = 0.25 to each side; below 1.5 wide, only the exact middle is
        // left.
        out.push_back(
            {Vec3(p.x - muzzle, p.y, p.z), std::max(0.0f, half - kAimRoom - kRunnerHalfWidth), kButtonWorth});
    }
}

RS_REGISTER_BOT_SENSE(gates, [] { return std::unique_ptr<BotSense>(new GateBotSense()); });

}  // namespace rs
