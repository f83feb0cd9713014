#pragma once
// Where mixed sound goes. A device pulls interleaved stereo float frames from its source: the
// SDL device on SDL's audio thread, the null device only when asked to (tests, sound files).
namespace rs {

class AudioSource {
  public:
    virtual ~AudioSource();
    // Fills `frames` stereo frames (2 * frames floats). Called on the device's thread.
    virtual void Mix(float* out, int frames) = 0;
};

class AudioDevice {
  public:
    virtual ~AudioDevice();
    // Starts pulling from `source` at `sampleRate`. False (logged) when the device cannot play;
    // the game then goes on without sound.
    virtual bool Open(AudioSource& source, int sampleRate) = 0;
    // Stops pulling; returns once the source is no longer called. Closing a closed device is fine.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Stops pulling for a while (the source keeps what it has) and goes on; kept across Open.
    virtual void SetPaused(bool /*paused*/) {}
    virtual const char* Name() const = 0;
};

}  // namespace rs
