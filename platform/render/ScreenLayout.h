#pragma once
// Canvas geometry: the 1080 x 1920 reference screen scaled to fit the window, the safe area, and
// where screen elements sit on it. Canvas points are reference units from the screen centre, x
// right, y up.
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

// The edges of the window that a notch, a rounded corner or a system bar covers, in window pixels.
// The platform reports them (none on a desktop window); tests and screenshots set them.
struct SafeAreaInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};
void SetSafeAreaInsets(const SafeAreaInsets& pixels);
const SafeAreaInsets& GetSafeAreaInsets();

// A rectangle of canvas units.
struct CanvasRect {
    Vec2 min{0, 0}, max{0, 0};
    Vec2 At(Vec2 anchor) const { return min + (max - min) * anchor; }
};
// The whole window, or the part of it inside the safe area, in canvas units.
CanvasRect WindowCanvasRect(Vec2 windowPixels);
CanvasRect SafeCanvasRect(Vec2 windowPixels);
// How far an element anchored at `anchor` moves from its place on the reference screen.
Vec2 AnchorShift(Vec2 anchor, bool safeArea, Vec2 windowPixels);

// The canvas an element belongs to (on it or its nearest ancestor), or nullptr.
Canvas* CanvasOf(const Transform& element);
// The element's local frame in canvas units on a window of that size (a 2D affine: position, z
// rotation, scale of every transform from the element up to the canvas, the canvas's own position
// left out, each anchored one moved with its anchor). An element under no canvas reads its world x
// and y as canvas units. Without a size: the window's (Input::ScreenSize).
glm::mat3 ElementToCanvas(const Transform& element, Vec2 windowPixels);
glm::mat3 ElementToCanvas(const Transform& element);
Vec2 CanvasPosition(const Transform& element);

// Makes `element` a child of `canvasOrElement` and sets its local position so that it stays at
// the same canvas point (an element under no canvas is taken to stand at its world x, y).
void SetParentKeepingScreenPosition(Transform& element, Transform& canvasOrElement);

}  // namespace rs
