/*
 * Routes bullets that enter the holder's trigger to its case. MiniGameMain sets the active flag
 * when it shows the case, and until then a bullet is deactivated without scoring.
 */
#include "game/minigame/MiniGameCaseParent.h"

#include "game/level/Tags.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/Collider.h"

namespace rs {

void MiniGameCaseParent::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (!o.CompareTag(Tags::Bullet)) return;
    BulletScript* bullet = o.GetComponent<BulletScript>();
    if (!bullet) return;
    if (active) {
        if (bulletCase) {
            // The bullet's power is read before Deactivate is called on it.
            bulletCase->MiniGameHit(bullet->bulletPower);
        } else {
            Log::Printf("case holder '%s' holds no case; the hit counts for nothing",
                        object().name().c_str());
        }
        bullet->Deactivate(true, true);
    } else {
        bullet->Deactivate(false, false);
    }
}

// Scene data spells the case field with a leading underscore, unlike the member.
RS_REGISTER_COMPONENT(MiniGameCaseParent) {
    type.Field("_bulletCase", &MiniGameCaseParent::bulletCase).Field("active", &MiniGameCaseParent::active);
}

}  // namespace rs
