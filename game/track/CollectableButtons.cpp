/*
 * Passes the power of bullets that hit the button on to its decision gate. The gate is looked up
 * once on waking, among the object and its parents; a hit then punches the visible button, feeds
 * the gate and uses up the bullet.
 */
#include "game/track/CollectableButtons.h"

#include "game/level/Tags.h"
#include "game/track/DecisionGate.h"
#include "game/weapon/BulletScript.h"
#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace rs {

void CollectableButtons::Awake() {
    gate = object().GetComponentInParent<DecisionGate>();
    if (!gate)
        Log::Printf("button '%s' belongs to no decision gate; its hits count for nothing",
                    object().name().c_str());
}

void CollectableButtons::OnTriggerEnter(Collider& other) {
    if (!other.object().CompareTag(Tags::Bullet)) return;
    BulletScript* bullet = other.object().GetComponent<BulletScript>();
    if (!bullet) {
        Log::Printf("button '%s': a Bullet without a bullet behaviour hit it; ignored",
                    object().name().c_str());
        return;
    }
    // Only one punch runs at a time, so rapid fire does not stack punches on a button that is
    // already swollen. Hits that land meanwhile still count, as the gate is fed outside this test.
    if (!pressing && buttonObject) {
        Tweens::PunchScale(buttonObject->transform(), Vec3(punchAmount), 0.2f, 10, 10.0f).OnComplete([this] {
            pressing = false;
        });
        pressing = true;
    }
    if (gate) {
        if (power) {
            gate->AddPower(bullet->bulletPower);
        } else {
            gate->AddCountPower(bullet->bulletPower);
        }
    }
    // The bullet is put away last, after its power has been read, and also when there is no gate.
    bullet->Deactivate(true, true);
}

RS_REGISTER_COMPONENT(CollectableButtons) {
    type.Rule([](const CollectableButtons& b, SetupReport& r) {
        r.Require(b.object().GetComponentInParent<DecisionGate>() != nullptr, "",
                  "a button belongs to a decision gate on its object or a parent");
        r.Require(b.buttonObject != nullptr, "_buttonObject", "the button needs its visible button");
        const Collider* trigger = b.object().GetComponent<Collider>();
        // Hits arrive through OnTriggerEnter, so the collider has to be a trigger.
        r.Require(trigger && trigger->isTrigger, "", "the button needs a trigger collider for the bullets");
    });
    type.Field("power", &CollectableButtons::power)
        .Field("punchAmount", &CollectableButtons::punchAmount)
        .Field("_buttonObject", &CollectableButtons::buttonObject);
}

}  // namespace rs
