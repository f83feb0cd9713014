/*
 * Registers the record's field by name so ReadPlainRecord can fill it.
 */
#include "game/finale/FinalVarilPowers.h"

#include "platform/io/FieldRegistry.h"

namespace rs {

RS_REGISTER_RECORD(FinalVarilPowers) {
    type.Field("varilPowers", &FinalVarilPowers::varilPowers);
}

}  // namespace rs
