#pragma once
// Counts heap allocations made by this program (include in exactly one benchmark source per
// executable: it replaces the global operator new).
#include <atomic>
#include <cstdlib>
#include <new>

namespace rs::bench {
inline std::atomic<long long> gAllocations{0};
inline long long Allocations() {
    return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace rs::bench

void* operator new(std::size_t n) {
    rs::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
