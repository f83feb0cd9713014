#pragma once
// The page's lifecycle. Hidden (another tab, the phone's home screen, the page being left): a
// running level pauses on its pause screen, sound stops, and progress and events are saved to the
// browser. Shown again: sound comes back, and the pause screen waits for the player's tap.
namespace rs {

class Engine;
class AudioDevice;

class WebLifecycle {
  public:
    WebLifecycle(Engine& engine, AudioDevice& speakers) : engine_(engine), speakers_(speakers) {}
    void Hidden();
    void Shown();
    bool IsHidden() const { return hidden_; }

  private:
    Engine& engine_;
    AudioDevice& speakers_;
    bool hidden_ = false;
};

}  // namespace rs
