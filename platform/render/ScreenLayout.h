#pragma once
// Canvas geometry: the 1080 x 1920 reference screen scaled to fit the window, and where screen
// elements sit on it. Canvas points are reference units from the screen centre, x right, y up.
#include <glm/mat3x3.hpp>

#include "platform/core/Math.h"

namespace rs {

class Canvas;
class Transform;

inline constexpr Vec2 kReferenceScreen{1080, 1920};

// Window pixels per reference unit (the whole reference screen fits the window).
float CanvasScale(Vec2 windowPixels);
// The window's extent in reference units (at least 1080 x 1920 on one axis, more on the other).
Vec2 CanvasExtent(Vec2 windowPixels);
Vec2 ViewportToCanvasPoint(Vec2 viewport, Vec2 windowPixels);
Vec2 CanvasPointToViewport(Vec2 point, Vec2 windowPixels);

// The canvas an element belongs to (on it or its nearest ancestor), or nullptr.
Canvas* CanvasOf(const Transform& element);
// The element's local frame in canvas units (a 2D affine: position, z rotation, scale of every
// transform from the element up to the canvas, the canvas's own position left out). An element
// under no canvas reads its world x and y as canvas units.
glm::mat3 ElementToCanvas(const Transform& element);
Vec2 CanvasPosition(const Transform& element);

// Makes `element` a child of `canvasOrElement` and sets its local position so that it stays at
// the same canvas point (an element under no canvas is taken to stand at its world x, y).
void SetParentKeepingScreenPosition(Transform& element, Transform& canvasOrElement);

}  // namespace rs
