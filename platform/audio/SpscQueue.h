#pragma once
// A fixed-size queue between exactly one producer thread and one consumer thread, without locks
// or allocation: Push never waits (it answers false when full) and Pop never waits (false when
// empty). Capacity is a power of two; one slot is never used, so it holds Capacity - 1 items.
#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>

namespace rs {

template <class T, std::size_t Capacity>
class SpscQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "items are copied between threads");

  public:
    static constexpr std::size_t kMask = Capacity - 1;
    static constexpr std::size_t kMaxItems = Capacity - 1;

    // Producer side.
    bool Push(const T& item) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t next = (head + 1) & kMask;
        if (next == tail_.load(std::memory_order_acquire)) return false;
        slots_[head] = item;
        head_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side.
    bool Pop(T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        item = slots_[tail];
        tail_.store((tail + 1) & kMask, std::memory_order_release);
        return true;
    }

    // Either side; exact only when the other side is idle.
    std::size_t Size() const {
        return (head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire)) & kMask;
    }

  private:
    // The two indices sit on separate cache lines so the threads do not fight over one line.
    alignas(64) std::atomic<std::size_t> head_{0};  // next slot the producer writes
    alignas(64) std::atomic<std::size_t> tail_{0};  // next slot the consumer reads
    alignas(64) std::array<T, Capacity> slots_{};
};

}  // namespace rs
