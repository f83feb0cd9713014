/*
 * Converts between window pixels, viewport fractions and canvas units, and composes the 2D frames
 * of screen elements. CanvasScale underlies the conversions; the safe area is the window's
 * rectangle less the stored insets, and an anchor shifts its element by how far its point on that
 * rectangle lies from the same point on the reference screen. ElementToCanvas applies those shifts
 * on its way up to the canvas. The insets are one static value shared by all scenes.
 */
#include "platform/render/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/render/Canvas.h"
#include "platform/render/ScreenAnchor.h"

namespace rs {
namespace {

SafeAreaInsets& Insets() {
    static SafeAreaInsets insets;
    return insets;
}

// The shift is added to the local position, so it is measured in the parent's units. Without
// position, rotation and scale still apply.
glm::mat3 LocalAffine(const Transform& t, bool withPosition, Vec2 shift = Vec2(0.0f)) {
    const Vec3 p = withPosition ? t.LocalPosition() + Vec3(shift, 0.0f) : Vec3(0);
    const Vec3 s = t.LocalScale();
    const float a = t.LocalEulerAngles().z * kDegToRad;
    const float c = std::cos(a), sn = std::sin(a);
    // Columns: x axis, y axis, origin.
    return glm::mat3(Vec3(c * s.x, sn * s.x, 0), Vec3(-sn * s.y, c * s.y, 0), Vec3(p.x, p.y, 1));
}

}  // namespace

float CanvasScale(Vec2 w) {
    if (w.x <= 0 || w.y <= 0) return 1.0f;
    // The tighter axis decides: a 1920 x 1080 window gives min(1.78, 0.5625) = 0.5625, and so an
    // extent of about 3413 x 1920 units.
    return std::min(w.x / kReferenceScreen.x, w.y / kReferenceScreen.y);
}

Vec2 CanvasExtent(Vec2 w) {
    return w / CanvasScale(w);
}

Vec2 ViewportToCanvasPoint(Vec2 viewport, Vec2 w) {
    return (viewport - Vec2(0.5f)) * CanvasExtent(w);
}

Vec2 CanvasPointToViewport(Vec2 point, Vec2 w) {
    return point / CanvasExtent(w) + Vec2(0.5f);
}

void SetSafeAreaInsets(const SafeAreaInsets& pixels) {
    SafeAreaInsets clean;
    // A negative inset would push the safe area outside the window, so it counts as 0.
    clean.left = std::max(0.0f, pixels.left);
    clean.right = std::max(0.0f, pixels.right);
    clean.top = std::max(0.0f, pixels.top);
    clean.bottom = std::max(0.0f, pixels.bottom);
    Insets() = clean;
}

const SafeAreaInsets& GetSafeAreaInsets() {
    return Insets();
}

CanvasRect WindowCanvasRect(Vec2 w) {
    const Vec2 half = CanvasExtent(w) * 0.5f;
    return {-half, half};
}

CanvasRect SafeCanvasRect(Vec2 w) {
    CanvasRect r = WindowCanvasRect(w);
    const float k = 1.0f / CanvasScale(w);
    const SafeAreaInsets& in = Insets();
    // Insets are in pixels, so at a scale of 0.5 a 60 pixel notch takes 120 units. With y up, the
    // top inset lowers max.
    r.min += Vec2(in.left, in.bottom) * k;
    r.max -= Vec2(in.right, in.top) * k;
    // Insets that leave nothing: the middle of what they leave on that axis.
    for (int a = 0; a < 2; ++a)
        if (r.min[a] > r.max[a]) r.min[a] = r.max[a] = 0.5f * (r.min[a] + r.max[a]);
    return r;
}

Vec2 AnchorShift(Vec2 anchor, bool safeArea, Vec2 w) {
    const CanvasRect reference{-kReferenceScreen * 0.5f, kReferenceScreen * 0.5f};
    const CanvasRect now = safeArea ? SafeCanvasRect(w) : WindowCanvasRect(w);
    // On a 1080 x 2400 window without insets, anchor (0.5, 1) sits at y = 1200 against 960 on the
    // reference screen, so the element moves up by 240.
    return now.At(anchor) - reference.At(anchor);
}

Canvas* CanvasOf(const Transform& element) {
    return element.object().GetComponentInParent<Canvas>();
}

glm::mat3 ElementToCanvas(const Transform& element) {
    return ElementToCanvas(element, Input::ScreenSize());
}

glm::mat3 ElementToCanvas(const Transform& element, Vec2 windowPixels) {
    glm::mat3 m(1.0f);
    // Each ancestor's frame is multiplied on the left, so the element's own transform applies
    // first. The walk ends at the nearest canvas, whose position and anchor are ignored.
    for (const Transform* t = &element; t; t = t->Parent()) {
        const bool isCanvas = t->object().GetComponent<Canvas>() != nullptr;
        const ScreenAnchor* anchor = isCanvas ? nullptr : t->object().GetComponent<ScreenAnchor>();
        const Vec2 shift = anchor ? AnchorShift(anchor->anchor, anchor->safeArea, windowPixels) : Vec2(0.0f);
        m = LocalAffine(*t, !isCanvas, shift) * m;
        if (isCanvas) return m;
    }
    // Under no canvas: the world position stands for the canvas point.
    const Vec3 p = element.Position();
    // The frames gathered on the way up are discarded; rotation is left out.
    const Vec3 s = element.LossyScale();
    return glm::mat3(Vec3(s.x, 0, 0), Vec3(0, s.y, 0), Vec3(p.x, p.y, 1));
}

Vec2 CanvasPosition(const Transform& element) {
    const glm::mat3 m = ElementToCanvas(element);
    return {m[2].x, m[2].y};
}

void SetParentKeepingScreenPosition(Transform& element, Transform& canvasOrElement) {
    // Must be read before SetParent, which changes the chain of frames this point is computed
    // from.
    const Vec2 at = CanvasPosition(element);
    element.SetParent(&canvasOrElement, false);
    // The parent's frame in canvas units, inverted, carries the point into local units.
    const glm::mat3 parent = ElementToCanvas(canvasOrElement);
    const bool parentIsCanvas = canvasOrElement.object().GetComponent<Canvas>() != nullptr;
    // A parent under no canvas gets the identity, so the canvas point becomes the local position
    // unchanged.
    glm::mat3 frame = parentIsCanvas || CanvasOf(canvasOrElement) ? parent : glm::mat3(1.0f);
    if (std::abs(glm::determinant(frame)) < 1e-12f) frame = glm::mat3(1.0f);  // a parent shrunk to nothing
    const Vec3 local = glm::inverse(frame) * Vec3(at, 1.0f);
    // Only x and y are solved for; z is carried over.
    const Vec3 old = element.LocalPosition();
    element.SetLocalPosition({local.x, local.y, old.z});
}

}  // namespace rs
