#pragma once
// Timed routines: C++20 coroutines run by a behaviour (their runner).
//
//   Routine Blink(Object& o) { o.SetActive(false); co_await Wait(0.5f); o.SetActive(true); }
//   runner.StartRoutine(Blink(obj));
//
// A routine runs at once up to its first wait. Wait(s) resumes on the first frame whose
// accumulated frame time since the wait began reaches s (Wait(0) resumes next frame);
// NextFrame() resumes next frame. A runner deactivated or destroyed destroys its routines
// without resuming them.
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#include "platform/core/RecycledBlocks.h"
#include "platform/routine/Coroutine.h"

namespace rs {

class Behaviour;

class Routine {
  public:
    struct promise_type {
        float waitSeconds = 0.0f;
        double elapsed = 0.0;
        std::int64_t waitFrame = 0;

        // Frames come from recycled blocks: starting a routine allocates nothing once a routine of
        // that size has run before.
        static void* operator new(std::size_t size) {
            if (void* frame = RecycledBlocks::Allocate(size)) return frame;
            throw std::bad_alloc();
        }
        static void operator delete(void* frame) noexcept { RecycledBlocks::Free(frame); }

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

struct WaitAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits the given seconds of frame time (Wait(0) is the next frame).
inline WaitAwaiter Wait(float seconds) {
    return WaitAwaiter{seconds};
}
// Waits until the next frame.
inline WaitAwaiter NextFrame() {
    return WaitAwaiter{0.0f};
}

}  // namespace rs
