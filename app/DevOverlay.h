#pragma once
// The development overlay of the window (`runshot --dev play`, F1 shows and hides it), drawn with
// Dear ImGui over the game: a graph of each frame's time (logic, physics, drawing), a level select,
// the time scale (0.25x to 4x), the outlines of every collider and trigger, and the tuning values
// in force. Its windows take the mouse and keys they are under; the rest reach the game.
#ifdef RUNSHOT_HAS_IMGUI
#include <array>
#include <string>

#include "platform/core/Math.h"

union SDL_Event;

namespace rs {

class Engine;
class GlWindow;

class DevOverlay {
  public:
    static constexpr float kSlowest = 0.25f, kFastest = 4.0f;
    static constexpr std::size_t kFrames = 240;  // of the graph

    // Starts Dear ImGui on the window's GL context. `shown`: whether it starts on screen;
    // `allOpen`: with every part unfolded (a picture of it).
    DevOverlay(Engine& engine, GlWindow& window, bool shown, bool allOpen = false);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;
    bool Ready() const { return ready_; }

    // An event of the window: F1 shows or hides the overlay; while shown, the mouse and keys over
    // its windows are its own (true: the game does not get the event).
    bool HandleEvent(const SDL_Event& event);
    // What the frame that was just drawn took, in seconds.
    void RecordFrame(double logic, double physics, double drawing);
    // Into the target the game was drawn to (GlRenderer's overlay).
    void Draw(const Mat4& viewProjection, Vec2 pixels);

    bool Shown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }
    // How fast the game's time runs: 1 as it is, kSlowest to kFastest.
    float TimeScale() const { return timeScale_; }

  private:
    void FrameGraph();
    void LevelSelect();
    void Speed();
    void TuningInForce();
    void Outlines(const Mat4& viewProjection, Vec2 pixels);

    Engine& engine_;
    bool ready_ = false;
    bool shown_ = false;
    bool allOpen_ = false;
    bool outlines_ = true;
    float timeScale_ = 1;
    std::string fontBytes_;  // the atlas reads the font from here
    std::array<float, kFrames> logic_{}, physics_{}, drawing_{};
    std::size_t next_ = 0, recorded_ = 0;
};

}  // namespace rs
#endif
