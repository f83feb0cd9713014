#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rs {

// A perspective view from its object (looking along +z, left-handed), vertical field of view in
// degrees. The window's size (Input::ScreenSize) gives the aspect and the screen pixels.
class Camera : public Component {
  public:
    ~Camera() override;

    float fieldOfView = 60;
    float nearClip = 0.1f, farClip = 300;
    bool enabled = true;

    // The first active, enabled camera tagged "MainCamera" in the active scene, or nullptr.
    static Camera* Main();

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // Screen pixels from the bottom-left; z is the distance in front of the camera (negative behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // 0..1 across the screen; z as above.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
    // Canvas reference units from the screen centre, through the main camera (this camera when
    // there is no main camera).
    Vec2 WorldToCanvasPoint(Vec3 world) const;

    void OnAttached() override;

  private:
    bool listed_ = false;
};

}  // namespace rs
