/*
 * Registers the set-up rule that kinds of pickup inherit: a collider of their own, set as a
 * trigger, for the runner's contact.
 */
#include "game/player/Pickup.h"

#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"

namespace rs {

RS_REGISTER_BASE(Pickup) {
    type.Rule([](const Pickup& p, SetupReport& r) {
        const Collider* own = p.object().GetComponent<Collider>();
        r.Require(own && own->isTrigger, "", "a pickup needs a trigger collider of its own, for the runner");
    });
}

}  // namespace rs
