#include "game/weapon/TurningCircle.h"

#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/tween/Tweens.h"

namespace rs {

void TurningCircle::Awake() {
    if (bulletAmount <= 0.0f || !mainCircle) {
        Log::Printf("turning circle '%s' does not turn: it needs a mainCircle and a bulletAmount above 0",
                    object().name().c_str());
        return;
    }
    stepAngle = 360.0f / bulletAmount;
    StartRoutine(RotateMainCircle());
}

Routine TurningCircle::RotateMainCircle() {
    // Each pass is one step of the turn; the next step is the next pass. A step adds its angle
    // about the circle's own x to wherever the circle stands, so every run turns exactly one step
    // (a tween toward the summed angle would turn through the whole sum, faster every run).
    for (;;) {
        if (mainCircle) {
            Transform& circle = mainCircle->transform();
            Tweens::Complete(&circle);
            Tweens::LocalRotate(circle, Vec3(stepAngle, 0.0f, 0.0f), 0.1f, RotateMode::LocalAxisAdd);
        }
        currentAngle += stepAngle;
        co_await Wait(0.2f);
    }
}

RS_REGISTER_COMPONENT_AS(TurningCircle, "TrivaneMain") {
    type.Field("layerCount", &TurningCircle::layerCount, FieldRange{0, 100})
        .Field("bulletAmount", &TurningCircle::bulletAmount)
        .Field("mainCircle", &TurningCircle::mainCircle);
}

}  // namespace rs
