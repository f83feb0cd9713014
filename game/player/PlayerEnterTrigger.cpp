/*
 * Passes the runner's arrival to the closest mini game listener, searching from this object up
 * through its parents, then switches its own collider off.
 */
#include "game/player/PlayerEnterTrigger.h"

#include "game/level/Tags.h"
#include "game/player/MiniGameEntryListener.h"
#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/Collider.h"

namespace rs {

void PlayerEnterTrigger::OnTriggerEnter(Collider& other) {
    if (!other.object().CompareTag(Tags::Player)) return;
    // The mini game on this object or its nearest ancestor that has one.
    MiniGameEntryListener* listener = nullptr;
    // The search starts at this object itself, and the first listener found ends both loops.
    for (Transform* t = &transform(); t && !listener; t = t->Parent())
        for (const auto& c : t->object().Components())
            if (!c->IsRemoved())
                if ((listener = dynamic_cast<MiniGameEntryListener*>(c.get()))) break;
    if (listener) {
        listener->MiniGameEntered();
    } else {
        Log::Printf("'%s' found no mini game above it", object().name().c_str());
    }
    // Done even when no listener was found, so that message is not repeated by later contacts.
    if (auto* own = object().GetComponent<Collider>()) own->SetEnabled(false);
}

RS_REGISTER_COMPONENT(PlayerEnterTrigger) {
    (void)type;
}

}  // namespace rs
