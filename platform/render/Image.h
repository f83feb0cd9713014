#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/NameSet.h"

namespace rs {

// One look of a screen image: the sprite drawn by name and its colour. A control that shows a
// state (affordable or not, on or off) keeps one look per state and shows it with Image::Show.
struct Sprite {
    std::string name;
    Color color{1, 1, 1, 1};
};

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
    // Takes the look's sprite and colour (copied into the existing buffer).
    void Show(const Sprite& look) {
        sprite.assign(look.name);
        color = look.color;
    }
};

// The sprites the renderer draws ("rounded", "square", "circle", "coin", "ring").
NameSet& SpriteNames();

}  // namespace rs
