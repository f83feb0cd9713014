/*
 * Binds the document key "varilPowers" to the row powers, ranged 0 to 1e9.
 */
#include "game/finale/FinalBarrelPowers.h"

#include "platform/io/FieldRegistry.h"

namespace rs {

RS_REGISTER_RECORD_AS(FinalBarrelPowers, "FinalVarilPowers") {
    type.Field("varilPowers", &FinalBarrelPowers::barrelPowers, FieldRange{0, 1e9});
}

}  // namespace rs
