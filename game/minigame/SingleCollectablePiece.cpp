/*
 * Carries a piece along world +z at the level flow's conveyor speed, read anew each frame, for as
 * long as `move` is set.
 */
#include "game/minigame/SingleCollectablePiece.h"

#include "game/level/LevelContext.h"
#include "game/level/LevelFlow.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"

namespace rs {

void SingleCollectablePiece::Update() {
    if (!move) return;
    const LevelFlow* flow = LevelContext::Of(*this).flow.get();
    if (!flow) return;
    Transform& t = transform();
    // Frame time makes the speed per second: speed 2 over 0.02 s moves it 0.04.
    t.SetPosition(t.Position() + Vec3(0.0f, 0.0f, 1.0f) * flow->ConveyorSpeed() * Time::DeltaTime());
}

RS_REGISTER_COMPONENT(SingleCollectablePiece) {
    type.Field("addAmount", &SingleCollectablePiece::addAmount).Field("move", &SingleCollectablePiece::move);
}

}  // namespace rs
