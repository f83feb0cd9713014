/*
 * Remembers its block, moves out to the scene root on waking, and disables its own collider once
 * the player touches it, so it reacts to one pass only.
 */
#include "game/track/CollectableOpener.h"

#include "game/level/Tags.h"
#include "game/track/CollectablePosition.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"

namespace rs {

void CollectableOpener::Awake() {
    // The block must be found before the parent is dropped, since the search goes up through the
    // parents.
    block_ = object().GetComponentInParent<CollectablePosition>();
    transform().SetParent(nullptr, true);
}

void CollectableOpener::OnTriggerEnter(Collider& other) {
    if (!other.object().CompareTag(Tags::Player)) return;
    if (Collider* own = object().GetComponent<Collider>()) own->SetEnabled(false);
}

RS_REGISTER_COMPONENT(CollectableOpener) {
    type.Rule([](const CollectableOpener& o, SetupReport& r) {
        r.Require(o.object().GetComponentInParent<CollectablePosition>() != nullptr, "",
                  "an opener belongs inside a layered block");
    });
}

}  // namespace rs
