/*
 * Steps the scene's registered particles, trails and animators, then works out which button a
 * click presses. Advance runs the simulation first, so buttons are tested where the animators have
 * left them. A press needs two moments, the pointer going down and coming up over the same button,
 * and pressed_ carries the first to the second across frames.
 */
#include "platform/render/RenderWorld.h"

#include "platform/core/Input.h"
#include "platform/render/Animator.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ScreenLayout.h"
#include "platform/render/ScreenText.h"
#include "platform/render/TrailRenderer.h"

namespace rs {

RenderWorld::RenderWorld(Scene& scene) : scene_(scene) {
    meshes.items.reserve(256);
    texts.items.reserve(64);
}

void RenderWorld::Advance(float dt) {
    // Particles and trails are stepped whether or not their object is active; only animators are
    // checked for that here.
    for (ParticleSystem* p : particles.items)
        if (!p->IsRemoved()) p->Simulate(dt);
    for (TrailRenderer* t : trails.items)
        if (!t->IsRemoved()) t->Record(dt);
    for (Animator* a : animators.items)
        if (!a->IsRemoved() && a->object().ActiveInHierarchy()) a->Tick(dt);
    PressButtons();
}

namespace {

// The button's hit area holds the canvas point.
bool Hits(const Button& b, Vec2 point) {
    Vec2 size{0, 0};
    if (const Image* img = b.object().GetComponent<Image>())
        size = img->size;
    else if (const ScreenText* t = b.object().GetComponent<ScreenText>())
        size = t->size;
    else
        return false;
    const glm::mat3 m = ElementToCanvas(b.transform());
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;  // shrunk to nothing
    // The point is taken back into the element's own frame, where the box is upright and centred,
    // so rotation and scale need no further care. A 600 x 120 box holds local x from -300 to 300
    // and y from -60 to 60.
    const Vec3 local = glm::inverse(m) * Vec3(point, 1.0f);
    return std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f;
}

// Draw order key of a canvas: later canvases (by sort order, then creation) are on top.
bool Above(const Canvas& a, std::size_t ia, const Canvas& b, std::size_t ib) {
    return a.sortOrder != b.sortOrder ? a.sortOrder > b.sortOrder : ia > ib;
}

}  // namespace

void RenderWorld::PressButtons() {
    // While the pointer is merely held or idle nothing is searched, and pressed_ keeps its button.
    if (!Input::PointerDown() && !Input::PointerUp()) return;
    const Vec2 screen = Input::ScreenSize();
    const Vec2 point = ViewportToCanvasPoint(Input::PointerViewport(), screen);
    // The topmost hit: the highest canvas, and within it the button drawn last.
    Button* top = nullptr;
    const Canvas* topCanvas = nullptr;
    std::size_t topCanvasIndex = 0;
    for (Button* b : buttons.items) {
        if (b->IsRemoved() || !b->interactable || !b->object().ActiveInHierarchy()) continue;
        const Canvas* c = CanvasOf(b->transform());
        if (!c || !Hits(*b, point)) continue;
        std::size_t ci = 0;
        while (ci < canvases.items.size() && canvases.items[ci] != c) ++ci;
        // On one canvas the later button in the list wins, except that a parent never displaces
        // its own descendant: with a child listed before its parent, the child stays on top.
        if (!top || Above(*c, ci, *topCanvas, topCanvasIndex) ||
            (c == topCanvas && b->transform().IsChildOf(top->transform())) ||
            (c == topCanvas && !top->transform().IsChildOf(b->transform()))) {
            top = b;
            topCanvas = c;
            topCanvasIndex = ci;
        }
    }
    if (Input::PointerDown()) {
        // Null when the pointer went down beside every button, so that releasing over one later
        // presses nothing.
        pressed_ = top;
        // A tap that goes down and up within one frame carries on to the release below.
        if (!Input::PointerUp()) return;
    }
    if (Input::PointerUp()) {
        Button* was = pressed_;
        pressed_ = nullptr;
        // Only a button found again by this frame's search is pressed; one disabled or hidden
        // since the pointer went down is not.
        if (was && was == top) was->Press();
    }
}

void RenderWorld::MakeRoomForPlay() {
    // Each list gets half its size again plus 64 places: 100 items reserve 214, so the next 114
    // additions do not reallocate.
    meshes.MakeRoom();
    texts.MakeRoom();
    canvases.MakeRoom();
    buttons.MakeRoom();
    particles.MakeRoom();
    trails.MakeRoom();
    animators.MakeRoom();
    cameras.MakeRoom();
    virtualCameras.MakeRoom();
}

}  // namespace rs
