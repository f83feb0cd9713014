#pragma once
// Counts heap allocations made by this program, libraries included (include in exactly one
// benchmark source per executable). The C allocation functions are replaced in the executable, so
// they also catch what shared libraries allocate (Bullet allocates through malloc) and what
// operator new asks for; they forward to the C library's own allocator.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace rs::bench {
inline std::atomic<long long> gAllocations{0};
inline long long Allocations() {
    return gAllocations.load(std::memory_order_relaxed);
}
// Those made by the calling thread only (the frame thread's own, beside a service's threads).
inline thread_local long long tThreadAllocations = 0;
inline long long ThreadAllocations() {
    return tThreadAllocations;
}
// With RUNSHOT_ALLOC_TRACE set, the allocations made while tracing is on print their call stack to
// stderr (resolve the addresses with addr2line), to find what allocates in a frame.
inline bool gTracing = false;
inline bool gInTrace = false;
inline void TraceAllocations(bool on) {
    static const bool wanted = std::getenv("RUNSHOT_ALLOC_TRACE") != nullptr;
    gTracing = on && wanted;
}
inline void CountAllocation() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tThreadAllocations;
    if (!gTracing || gInTrace) return;
    gInTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, 2);
    static const char rule[] = "----\n";
    (void)!write(2, rule, sizeof rule - 1);
    gInTrace = false;
}
}  // namespace rs::bench

extern "C" {
void* malloc(std::size_t size) {
    rs::bench::CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    rs::bench::CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    rs::bench::CountAllocation();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    rs::bench::CountAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    rs::bench::CountAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    rs::bench::CountAllocation();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}
