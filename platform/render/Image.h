#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/NameSet.h"

namespace rs {

// A filled shape on a canvas, `size` reference units, centred on the element. Sprites are drawn
// by name: "" or "rounded" a rounded panel (cornerRadius), "square", "circle", "coin", "ring".
class Image : public Component {
  public:
    Color color{1, 1, 1, 1};
    std::string sprite;
    Vec2 size{100, 100};
    float cornerRadius = 24;
    bool enabled = true;
    void SetColor(const Color& c) { color = c; }
};

// The sprites the renderer draws ("rounded", "square", "circle", "coin", "ring").
NameSet& SpriteNames();

}  // namespace rs
