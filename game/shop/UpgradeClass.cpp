#include "game/shop/UpgradeClass.h"

#include "platform/io/FieldRegistry.h"
#include "platform/render/ScreenText.h"

namespace rs {

// upgradePrices comes from the price document, never from the scene.
RS_REGISTER_RECORD(UpgradeClass) {
    type.Field("upgradeName", &UpgradeClass::upgradeName)
        .Field("upgradeImage", &UpgradeClass::upgradeImage)
        .Field("sprites", &UpgradeClass::sprites)
        .Field("upgradeLevelText", &UpgradeClass::upgradeLevelText)
        .Field("upgradePriceText", &UpgradeClass::upgradePriceText);
}

}  // namespace rs
