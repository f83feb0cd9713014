/*
 * Gives the interface's virtual destructor its one definition; nothing is released.
 */
#include "platform/services/RumbleDevice.h"

namespace rs {

RumbleDevice::~RumbleDevice() = default;

}  // namespace rs
