/*
 * Defines the virtual destructors of the two audio interfaces.
 */
#include "platform/audio/AudioDevice.h"

namespace rs {

AudioSource::~AudioSource() = default;
AudioDevice::~AudioDevice() = default;

}  // namespace rs
