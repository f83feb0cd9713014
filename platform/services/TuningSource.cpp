/*
 * Gives the interface's virtual destructor its one definition; nothing is released.
 */
#include "platform/services/TuningSource.h"

namespace rs {

TuningSource::~TuningSource() = default;

}  // namespace rs
