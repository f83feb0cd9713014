/*
 * Gives the interface's virtual destructor its one definition; nothing is released.
 */
#include "platform/services/TuningConfig.h"

namespace rs {

TuningConfig::~TuningConfig() = default;

}  // namespace rs
