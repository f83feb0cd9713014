#include "platform/core/Input.h"

#include <bitset>

namespace rs {
namespace {
struct State {
    Vec2 screen{1080, 1920};
    bool fedDown = false;
    bool pressedSinceFrame = false;  // a press and release inside one frame still counts as a tap
    Vec2 fedPos{0, 0};
    Vec2 fedViewport{0, 0};
    bool wasDown = false;
    bool down = false;
    bool went = false;
    bool up = false;
    Vec2 pos{0, 0};
    Vec2 viewport{0, 0};
    std::bitset<256> keysFed;
    std::bitset<256> keysDown;
    bool multiTouch = true;
    bool developmentKeys = false;
    bool fingerTracked = false;
    std::int64_t finger = 0;  // the finger the pointer follows, while fingerTracked
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Input::PointerDown() {
    return S().went;
}
bool Input::PointerHeld() {
    return S().down;
}
bool Input::PointerUp() {
    return S().up;
}
Vec2 Input::PointerPosition() {
    return S().pos;
}
Vec2 Input::PointerViewport() {
    return S().viewport;
}
bool Input::KeyDown(Key key) {
    return S().keysDown.test(static_cast<unsigned>(key) & 0xFFu);
}
Vec2 Input::ScreenSize() {
    return S().screen;
}
bool Input::MultiTouchEnabled() {
    return S().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}
bool Input::DevelopmentKeys() {
    return S().developmentKeys;
}
void Input::SetDevelopmentKeys(bool on) {
    S().developmentKeys = on;
}

void Input::SetScreenSize(Vec2 pixels) {
    S().screen = pixels;
}
void Input::FeedPointer(bool down, Vec2 screenPosition) {
    State& s = S();
    if (down && !s.fedDown) s.pressedSinceFrame = true;
    s.fedDown = down;
    s.fedPos = screenPosition;
    s.fedViewport = {s.screen.x > 0 ? screenPosition.x / s.screen.x : 0.0f,
                     s.screen.y > 0 ? screenPosition.y / s.screen.y : 0.0f};
}
void Input::FeedPointerViewport(bool down, Vec2 viewport) {
    State& s = S();
    FeedPointer(down, viewport * s.screen);
    s.fedViewport = viewport;  // exactly as fed: a recorded position plays back to the same bits
}
void Input::FeedFinger(std::int64_t finger, Finger what, Vec2 screenPosition) {
    State& s = S();
    if (!s.fingerTracked) {
        if (what != Finger::Down) return;  // a finger that pressed before the one lifted
        s.fingerTracked = true;
        s.finger = finger;
    } else if (finger != s.finger) {
        return;
    }
    if (what == Finger::Up) s.fingerTracked = false;
    FeedPointer(what != Finger::Up, screenPosition);
}

void Input::FeedKey(Key key) {
    S().keysFed.set(static_cast<unsigned>(key) & 0xFFu);
}

void Input::BeginFrame() {
    State& s = S();
    // A press and release inside one frame reads as down this frame and up the next.
    s.went = s.pressedSinceFrame && !s.wasDown;
    s.down = s.fedDown || s.went;
    s.up = s.wasDown && !s.down;
    s.pos = s.fedPos;
    s.viewport = s.fedViewport;
    s.wasDown = s.down;
    s.pressedSinceFrame = false;
    s.keysDown = s.keysFed;
    s.keysFed.reset();
}
void Input::Reset() {
    const Vec2 screen = S().screen;
    S() = State{};
    S().screen = screen;
}

}  // namespace rs
