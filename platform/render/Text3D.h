#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rs {

// A line of text in the world, centred on its object and turned to face the camera. fontSize is
// the height of a line in metres (times the object's scale).
class Text3D : public Component {
  public:
    ~Text3D() override;
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 1;
    bool outline = true;
    Color outlineColor{0.08f, 0.1f, 0.18f, 1};
    bool enabled = true;

    // Copies into the existing buffer: no allocation when its capacity suffices.
    void SetText(std::string_view s) { text.assign(s.data(), s.size()); }
    void SetColor(const Color& c) { color = c; }

    void OnAttached() override;

  private:
    bool listed_ = false;
};

}  // namespace rs
