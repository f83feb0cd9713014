#pragma once
#include "platform/core/Component.h"

namespace rs {

// A screen laid out in reference units (1080 x 1920, scaled to fit the window, centre at 0, x
// right, y up). Its children are screen elements (Image, ScreenText, Button); they are drawn in
// depth-first order, later ones on top. Canvases draw by sortOrder, then creation order. The
// canvas object's own scale and z rotation act about the screen centre; its position is ignored.
class Canvas : public Component {
  public:
    ~Canvas() override;
    int sortOrder = 0;

    void OnAttached() override;

  private:
    bool listed_ = false;
};

}  // namespace rs
