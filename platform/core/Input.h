#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace rs {

enum class Key : int {
    A = 'A',
    C = 'C',
    G = 'G',
    L = 'L',
    N = 'N',
    P = 'P',
    R = 'R',
    Escape = 27,
    Space = ' '
};

// The pointer (primary mouse button or the single tracked touch) and keys, sampled once per frame.
// Screen coordinates are pixels from the bottom-left corner; viewport coordinates run 0..1.
class Input {
  public:
    static bool PointerDown();      // went down this frame
    static bool PointerHeld();      // is down this frame
    static bool PointerUp();        // was released this frame
    static Vec2 PointerPosition();  // screen pixels
    static Vec2 PointerViewport();  // 0..1 across the screen (as fed, when fed in viewport units)
    static bool KeyDown(Key key);   // went down this frame
    static bool KeyDown(char key) { return KeyDown(static_cast<Key>(key)); }
    // A development key (a cheat, a level skip): down only while development keys are on.
    static bool DevKeyDown(Key key) { return DevelopmentKeys() && KeyDown(key); }
    static bool DevelopmentKeys();
    static void SetDevelopmentKeys(bool on);
    static Vec2 ScreenSize();
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Feeding side (window, simulation scripts, tests). Events fed between two frames take effect
    // at the next BeginFrame.
    static void SetScreenSize(Vec2 pixels);
    static void FeedPointer(bool down, Vec2 screenPosition);
    static void FeedPointerViewport(bool down, Vec2 viewport);
    // A finger of a touch screen. The pointer follows the finger that pressed while none was
    // down, until that finger lifts; other fingers neither move nor release it.
    enum class Finger { Down, Move, Up };
    static void FeedFinger(std::int64_t finger, Finger what, Vec2 screenPosition);
    static void FeedKey(Key key);
    static void FeedKey(char key) { FeedKey(static_cast<Key>(key)); }
    static void BeginFrame();
    static void Reset();
};

}  // namespace rs
