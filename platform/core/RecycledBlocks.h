#pragma once
#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace rs {

// Heap blocks that are taken and given back over and over (Bullet's broadphase nodes, routine
// frames, the physics world's growing arrays) come from free lists by size class instead of the
// heap: after the first use of a size, taking one allocates nothing. Classes run in steps of 16
// bytes to 1 KiB, then in powers of two to 256 KiB. Blocks are kept for the process. Larger
// requests (or aligned beyond 16 bytes) go to the heap. One thread only, like the frame loop that
// uses it.
namespace RecycledBlocks {
void* Allocate(std::size_t size, std::size_t alignment = 16);
// Takes back a block from Allocate, or one that follows Bullet's default layout (the heap
// block's address stored just before the payload).
void Free(void* block);
std::size_t InUse();  // recycled blocks handed out and not yet given back
// Blocks of a size that can be handed out without asking the heap (0 for a size that is not
// recycled).
std::size_t Spare(std::size_t size);
std::size_t HeapRequests();  // times the recycled blocks have taken memory from the heap
// Takes more blocks now for every size used so far whose free blocks run low, so that the
// frames that follow (a level in play) take none from the heap. Called as a scene loads and after
// its first frame. Cheap whatever it takes: a small size's blocks are carved one by one as they are
// handed out, so their memory is not touched here, unless `touchPages` asks to touch every spare
// block's pages now (for a load, which may take the time the system needs to give them, so that
// the first frame after it takes no page fault on them).
void TopUp(bool touchPages = false);
// The blocks handed out, size by size: two counts around the making of something tell what one
// more of it takes.
inline constexpr std::size_t kSizes = 72;
struct BlockCount {
    std::size_t inUse[kSizes] = {};
};
BlockCount Count();
// Room for `times` more of what was taken between `before` and `after`, kept spare by the next
// top-up beyond what it keeps anyway: for what a scene knows, on its first frame, that play may
// make.
void ExpectMore(const BlockCount& before, const BlockCount& after, std::size_t times);
}  // namespace RecycledBlocks

// A standard allocator over recycled blocks, for the engine's small containers that grow in play
// (an object's components, a transform's children): once a scene has come and gone, growing them
// takes nothing from the heap. Under the address sanitizer it is the heap, which then sees every
// use of freed storage.
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) {}
    T* allocate(std::size_t n) {
#if defined(__SANITIZE_ADDRESS__)
        return static_cast<T*>(::operator new(n * sizeof(T)));
#else
        if (void* p = RecycledBlocks::Allocate(n * sizeof(T), alignof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
#endif
    }
    void deallocate(T* p, std::size_t) {
#if defined(__SANITIZE_ADDRESS__)
        ::operator delete(p);
#else
        RecycledBlocks::Free(p);
#endif
    }
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const {
        return true;
    }
};

template <class T>
using RecycledVector = std::vector<T, RecycledAllocator<T>>;

// A string whose text, when it is too long to sit inside the string itself, takes a recycled block:
// for texts copied in play (a material's names as a renderer is copied).
using RecycledString = std::basic_string<char, std::char_traits<char>, RecycledAllocator<char>>;

}  // namespace rs
