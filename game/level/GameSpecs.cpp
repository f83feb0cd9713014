/*
 * Reads a scene's shipped tuning document without running the scene, using the text its game flow
 * holds and the field table registered below.
 */
#include "game/level/GameSpecs.h"

#include "game/level/LevelFlow.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/TextAsset.h"

namespace rs {

bool GameSpecs::ReadShipped(const Scene& scene, GameSpecs& out) {
    const LevelFlow* flow = LevelFlow::FindIn(scene);
    // Empty text counts as no document, so `out` is left untouched.
    if (!flow || flow->ShippedGameSpecs().text.empty()) return false;
    return ReadPlainRecord(flow->ShippedGameSpecs().text, out).ok;
}

// The quoted names are the keys looked up in the document, and some differ from their members, so
// respelling one breaks its match with existing text.
RS_REGISTER_RECORD(GameSpecs) {
    type.Field("miniGamePowers", &GameSpecs::miniGamePowers, FieldRange{0, 1e9})
        .Field("_collectableCountPowerNeeded", &GameSpecs::collectableCountPowerNeeded, FieldRange{0, 1e9})
        .Field("_collectablePowerPowerNeeded", &GameSpecs::collectablePowerPowerNeeded, FieldRange{0, 1e9})
        .Field("collectableLayerPowers", &GameSpecs::collectableLayerPowers, FieldRange{0, 1e9})
        .Field("collectableMiniGameAddAmoount", &GameSpecs::collectableMiniGameAddAmounts);
}

}  // namespace rs
