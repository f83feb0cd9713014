/*
 * Passes two false flags to the BulletScript of an entering object tagged as a bullet; other
 * objects, and tagged ones without that script, are ignored.
 */
#include "game/weapon/BulletDeActivator.h"

#include "game/level/Tags.h"
#include "game/weapon/BulletScript.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/Collider.h"

namespace rs {

void BulletDeActivator::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (!o.CompareTag(Tags::Bullet)) return;
    if (BulletScript* bullet = o.GetComponent<BulletScript>()) bullet->BulletDeActivate(false, false);
}

RS_REGISTER_COMPONENT(BulletDeActivator) {
    (void)type;
}

}  // namespace rs
