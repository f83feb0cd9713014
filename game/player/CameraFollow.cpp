/*
 * Holds a camera at `offset` from its target, where the offset is target minus own position. Awake
 * measures it from the placed scene and stores it as view 0, LateUpdate turns it back into a
 * position, and SetValues changes the view by tweening the offset rather than the position.
 */
#include "game/player/CameraFollow.h"

#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/tween/Tweens.h"

namespace rs {

void CameraFollow::Awake() {
    follow = true;
    if (!target) {
        Log::Printf("camera follower '%s' has no target", object().name().c_str());
        return;
    }
    offset = target->Position() - transform().Position();
    if (views.empty()) views.emplace_back();  // entry 0 records the starting view
    // Overwrites whatever was stored in entry 0, so SetValues(0) leads back to the starting view.
    views[0].offset = offset;
    views[0].angle = transform().LocalEulerAngles();
}

void CameraFollow::LateUpdate() {
    if (!follow || !target) return;
    Vec3 p = target->Position() - offset;
    // Only x is held: with clamp (-2, 2), a computed x of 3 becomes 2.
    if (clamped) p.x = Clamp(p.x, clamp.x, clamp.y);
    transform().SetPosition(p);
}

void CameraFollow::SetValues(int num) {
    if (num < 0 || num >= static_cast<int>(views.size())) {
        Log::Printf("camera view %d does not exist (%zu views)", num, views.size());
        return;
    }
    const CameraValues v = views[static_cast<std::size_t>(num)];
    Tweens::Rotate(transform(), v.angle, 0.5f);
    // LateUpdate reads the offset while it changes, so the camera keeps following the target
    // during the glide.
    Tweens::Vector(
        &offset, &object(), [this] { return offset; }, [this](Vec3 o) { offset = o; }, v.offset, 0.5f);
}

RS_REGISTER_RECORD(CameraValues) {
    type.Field("Angle", &CameraValues::angle).Field("Offset", &CameraValues::offset);
}

RS_REGISTER_COMPONENT(CameraFollow) {
    type.Field("target", &CameraFollow::target)
        .Field("clamped", &CameraFollow::clamped)
        .Field("clamp", &CameraFollow::clamp)
        .Field("_camValues", &CameraFollow::views);
}

}  // namespace rs
