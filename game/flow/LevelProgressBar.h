#pragma once
#include <string>

#include "platform/core/Object.h"

namespace rs {

class Image;
class ScreenText;

// The in-run screen's level progress: a fill that grows from the bar's left end as the runner
// goes from where it started to the finish line (the object tagged "Finish"), between two badges
// with this level's number and the next. Each frame it sets the fill's width and place, nothing
// more; the numbers are written once.
class LevelProgressBar : public Behaviour {
  public:
    Image* fill = nullptr;            // laid out as the full bar; never narrower than it is high
    ScreenText* levelText = nullptr;  // this level's number (may be left out)
    ScreenText* nextText = nullptr;   // the next level's number (may be left out)
    float progress = 0;               // 0 at the start, 1 at the finish line

    void Start() override;
    void Update() override;
    // The fill's width when full: as it is laid out.
    float FullWidth() const { return width_; }

  private:
    void Show(float share);

    const Transform* runner_ = nullptr;
    float startZ_ = 0, finishZ_ = 0;
    Vec3 fillAt_{0, 0, 0};
    float width_ = 0;
};

}  // namespace rs
