/*
 * On waking, works out the angle of one step and starts an endless routine that advances the
 * stored angle every 0.2 seconds and tweens the circle's x rotation.
 */
#include "game/weapon/TrivaneMain.h"

#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/tween/Tweens.h"

namespace rs {

void TrivaneMain::Awake() {
    // This test has to come before the division below: an amount of 0 would give an infinite step.
    // Returning here also means that the routine is not started.
    if (bulletAmount <= 0.0f || !mainCircle) {
        Log::Printf("turning circle '%s' does not turn: it needs a mainCircle and a bulletAmount above 0",
                    object().name().c_str());
        return;
    }
    // One bullet's share of a full turn: 6 bullets give steps of 60 degrees.
    singleRotateAmount = 360.0f / bulletAmount;
    StartRoutine(RotateMainCircle());
}

Routine TrivaneMain::RotateMainCircle() {
    // Each pass is one step of the turn; the next step is the next pass.
    for (;;) {
        if (mainCircle) {
            const Vec3 now = mainCircle->transform().LocalEulerAngles();
            Tweens::LocalRotate(mainCircle->transform(),
                                Vec3(currentAngle + singleRotateAmount, now.y, now.z), 0.1f,
                                RotateMode::FastBeyond360);
        }
        currentAngle += singleRotateAmount;
        co_await Wait(0.2f);
    }
}

RS_REGISTER_COMPONENT(TrivaneMain) {
    type.Field("layerCount", &TrivaneMain::layerCount)
        .Field("bulletAmount", &TrivaneMain::bulletAmount)
        .Field("mainCircle", &TrivaneMain::mainCircle);
}

}  // namespace rs
