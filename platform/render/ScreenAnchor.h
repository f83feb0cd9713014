#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rs {

// Pins a screen element to a point of the screen, so that every window shape keeps it in place.
// `anchor` runs from (0, 0), the bottom-left corner, to (1, 1), the top-right corner, of the safe
// area (with `safeArea`, the part of the window no notch or rounded corner covers) or of the whole
// window. The element's position is laid out on the 1080 x 1920 reference screen; on any other
// shape it moves with its anchor point, keeping the same distance from it. An element without an
// anchor stays put relative to the screen's centre.
class ScreenAnchor : public Component {
  public:
    Vec2 anchor{0.5f, 0.5f};
    bool safeArea = true;
};

}  // namespace rs
