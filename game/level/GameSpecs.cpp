#include "game/level/GameSpecs.h"

#include "game/level/LevelFlow.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/TextAsset.h"

namespace rs {

bool GameSpecs::ReadShipped(const Scene& scene, GameSpecs& out) {
    const LevelFlow* flow = LevelFlow::FindIn(scene);
    if (!flow || flow->ShippedGameSpecs().text.empty()) return false;
    return ReadPlainRecord(flow->ShippedGameSpecs().text, out).ok;
}

RS_REGISTER_RECORD(GameSpecs) {
    type.Field("miniGamePowers", &GameSpecs::miniGamePowers)
        .Field("_collectableCountPowerNeeded", &GameSpecs::collectableCountPowerNeeded)
        .Field("_collectablePowerPowerNeeded", &GameSpecs::collectablePowerPowerNeeded)
        .Field("collectableLayerPowers", &GameSpecs::collectableLayerPowers)
        .Field("collectableMiniGameAddAmoount", &GameSpecs::collectableMiniGameAddAmounts);
}

}  // namespace rs
