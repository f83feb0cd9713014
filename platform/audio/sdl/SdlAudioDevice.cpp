/*
 * Feeds an AudioSource's mix to an SDL output device. Open borrows the source, which has to
 * outlive the open device; SDL then calls Callback with a buffer to fill, and Callback passes it
 * straight to Mix. source_ is shared with the audio thread without a lock, so it changes only
 * while no device is open.
 */
#include "platform/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace rs {

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open(AudioSource& source, int sampleRate) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Printf("audio: SDL audio is unavailable: %s", SDL_GetError());
        return false;
    }
    source_ = &source;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the card takes
    // Close does nothing while device_ is 0, so a failed open has to give back the audio subsystem
    // itself.
    if (device_ == 0) {
        Log::Printf("audio: no sound device could be opened: %s", SDL_GetError());
        source_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Log::Printf("audio: playing through '%s' at %d Hz", SDL_GetCurrentAudioDriver(), have.freq);
    // SDL opens a device paused; this starts it, unless SetPaused(true) came before Open.
    SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    return true;
}

void SdlAudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // returns once the callback has stopped
    device_ = 0;
    source_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* SdlAudioDevice::DriverName() const {
    if (device_ == 0) return "";
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A frame is two floats, 8 bytes: 4096 bytes make 512 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    device->source_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace rs
