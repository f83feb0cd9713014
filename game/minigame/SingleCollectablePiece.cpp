/*
 * Carries a piece along world z at the game manager's conveyorSpeed while move is set;
 * CollectablePieceCollector clears the flag when the piece arrives.
 */
#include "game/minigame/SingleCollectablePiece.h"

#include "game/flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"

namespace rs {

void SingleCollectablePiece::Update() {
    if (!move) return;
    const GameManager* gm = GameManager::instance;
    if (!gm) return;
    Transform& t = transform();
    // Scaled by frame time: a speed of 2 over 0.5 s gives 1 unit.
    t.SetPosition(t.Position() + Vec3(0.0f, 0.0f, 1.0f) * gm->conveyorSpeed * Time::DeltaTime());
}

RS_REGISTER_COMPONENT(SingleCollectablePiece) {
    type.Field("addAmount", &SingleCollectablePiece::addAmount).Field("move", &SingleCollectablePiece::move);
}

}  // namespace rs
