/*
 * Ends tagged bullets on entry through Deactivate, where two false flags mean no hit sound, effect
 * or power text; the component is registered as BulletDeActivator.
 */
#include "game/weapon/BulletDeactivator.h"

#include "game/level/Tags.h"
#include "game/weapon/BulletScript.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/Collider.h"

namespace rs {

void BulletDeactivator::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (!o.CompareTag(Tags::Bullet)) return;
    if (BulletScript* bullet = o.GetComponent<BulletScript>()) bullet->Deactivate(false, false);
}

RS_REGISTER_COMPONENT_AS(BulletDeactivator, "BulletDeActivator") {
    (void)type;
}

}  // namespace rs
