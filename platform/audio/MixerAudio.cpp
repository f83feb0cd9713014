/*
 * Passes the game's sound calls to the mixer and keeps exactly one current device, the built-in
 * null one unless another has opened. Plays go through the record, then the mute and pause test,
 * then the mixer's queue. Changing devices and clips relies on no audio thread pulling from the
 * mixer meanwhile.
 */
#include "platform/audio/MixerAudio.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace rs {

MixerAudio::MixerAudio(int sampleRate) : mixer_(sampleRate) {
    null_.Open(mixer_, mixer_.SampleRate());
}

MixerAudio::~MixerAudio() {
    device_->Close();  // the audio thread stops before the mixer goes
}

bool MixerAudio::SetClip(int id, AudioClip clip) {
    if (device_ != &null_ && device_->IsOpen()) {
        Log::Printf("audio: sound %d not changed: the %s device is playing", id, device_->Name());
        return false;
    }
    return mixer_.SetClip(id, std::move(clip));
}

void MixerAudio::Play(int id, float volume, float pitch) {
    // Recorded before the test below, so muted and paused plays still count.
    Record(id, volume, pitch);
    if (Muted() || Paused()) return;
    mixer_.Post({id, volume, pitch, static_cast<std::uint32_t>(Time::FrameCount())});
}

void MixerAudio::SetMuted(bool muted) {
    Audio::SetMuted(muted);
    mixer_.SetMuted(muted);
}

void MixerAudio::SetPaused(bool paused) {
    Audio::SetPaused(paused);
    device_->SetPaused(paused);
}

bool MixerAudio::AttachDevice(AudioDevice* device) {
    device_->Close();
    device_ = &null_;
    // Reset is allowed only while no device pulls, hence after Close and before the next Open.
    mixer_.Reset();  // nothing pulls now; what waited for the old device is not played late
    if (device && device != &null_) {
        // Set before Open, so a device attached while the app is in the background does not start
        // out sounding.
        device->SetPaused(Paused());
        if (device->Open(mixer_, mixer_.SampleRate())) {
            device_ = device;
            return true;
        }
        Log::Printf("audio: the %s device could not open; playing without sound", device->Name());
        null_.Open(mixer_, mixer_.SampleRate());
        return false;
    }
    null_.Open(mixer_, mixer_.SampleRate());
    return true;
}

}  // namespace rs
