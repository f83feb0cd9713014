#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace rs {

class Scene;

// A clickable screen element. Its hit area is the Image (or else the ScreenText) on its object.
// A click (press and release over the same button, topmost first) calls Press(). Scene files name
// what it does with `action` ("start", "next", "buy:0"); code attaches `onClick`.
class Button : public Component {
  public:
    ~Button() override;
    std::string action;
    bool interactable = true;
    std::function<void()> onClick;

    // Runs onClick; a button with nothing attached logs that it did nothing.
    void Press();
    std::int64_t PressCount() const { return presses_; }
    // The first active button with that action, in creation order; nullptr (and a log line) if none.
    static Button* FindByAction(Scene& scene, std::string_view action);
    // The first button with that action on `root` or below it, active or not; nullptr if none.
    static Button* FindIn(const Object* root, std::string_view action);
    // Attaches `onClick` to every button with that action on `root` or below it; answers how many.
    static int Bind(const Object* root, std::string_view action, const std::function<void()>& onClick);
    // Runs as every button is pressed, before its own click (a tap's sound); empty: nothing.
    static void OnEveryPress(std::function<void(const Button&)> hook);

    void OnAttached() override;

  private:
    std::int64_t presses_ = 0;
    bool listed_ = false;
};

}  // namespace rs
