#pragma once
// What happens to the app around the game: its window loses or regains focus, it goes to the
// background and comes back, the system is about to end it or is short of memory, the phone's
// back key is pressed (Escape on a desktop), the GPU's context was lost. The host posts each as it
// happens, on the frame thread; whoever cares listens. Nothing here knows the game.
#include <cstdint>
#include <functional>
#include <string_view>

namespace rs {

enum class AppEvent : std::uint8_t {
    FocusLost,
    FocusGained,
    Background,
    Foreground,
    Terminating,
    LowMemory,
    Back,
    GraphicsReset,
};
// "focus-lost", "focus-gained", "background", "foreground", "terminating", "low-memory", "back",
// "graphics-reset": how recordings name them.
const char* AppEventName(AppEvent event);
bool AppEventNamed(std::string_view name, AppEvent& out);

class AppLifecycle {
  public:
    using Listener = std::function<void(AppEvent)>;

    // Listening lasts as long as this lives.
    class Subscription {
      public:
        Subscription() = default;
        ~Subscription() { Cancel(); }
        Subscription(Subscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void Cancel();
        bool Active() const { return id_ != 0; }

      private:
        friend class AppLifecycle;
        explicit Subscription(std::uint64_t id) : id_(id) {}
        std::uint64_t id_ = 0;
    };

    static Subscription Listen(Listener listener);
    // Tells every listener now, in the order they started listening. A listener that stops or
    // starts meanwhile is heard from the next event on.
    static void Post(AppEvent event);

    // Between Background and Foreground: the host draws nothing meanwhile.
    static bool InBackground();
    // The game asks the host to end the app (the back key on the start screen).
    static void RequestQuit();
    static bool QuitRequested();
    // Forgets a quit asked for and the background (a fresh run, tests).
    static void Reset();
};

}  // namespace rs
