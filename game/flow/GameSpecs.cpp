#include "game/flow/GameSpecs.h"

#include "platform/io/FieldRegistry.h"

namespace rs {

RS_REGISTER_RECORD(GameSpecs) {
    type.Field("miniGamePowers", &GameSpecs::miniGamePowers)
        .Field("_collectableCountPowerNeeded", &GameSpecs::_collectableCountPowerNeeded)
        .Field("_collectablePowerPowerNeeded", &GameSpecs::_collectablePowerPowerNeeded)
        .Field("collectableLayerPowers", &GameSpecs::collectableLayerPowers)
        .Field("collectableMiniGameAddAmoount", &GameSpecs::collectableMiniGameAddAmoount);
}

RS_REGISTER_RECORD(FinalVarilPowers) {
    type.Field("varilPowers", &FinalVarilPowers::varilPowers);
}

}  // namespace rs
