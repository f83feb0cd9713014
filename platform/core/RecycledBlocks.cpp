#include "platform/core/RecycledBlocks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace rs {
namespace {

// Classes of 16 to 1024 bytes in steps of 16. Each block is a 16-byte header (its last word points
// to the block's class) before the payload, so payloads keep a 16-byte alignment.
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSlabBytes = 16 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// A run of blocks taken from the heap in one piece and not carved yet: its first block's header
// holds where the run ends and the run carved next. Blocks are carved off its front as they are
// handed out, so making spare blocks touches none of their memory (a big run's pages stay
// untouched until play uses them).
struct Run {
    Run* next;
    char* end;
};
static_assert(sizeof(Run) <= kHeader);

struct SizeClass {
    FreeBlock* free = nullptr;
    std::size_t freeCount = 0;  // blocks ready: on the free list and in runs not carved yet
    std::size_t inUse = 0;      // handed out now
    std::size_t peak = 0;       // the most handed out at once since the last top-up
    std::size_t base = 0;       // handed out at the last top-up
    std::size_t growth = 0;     // the most a scene took beyond what it held at its top-up
    char* fresh = nullptr;      // the next block to carve of the run being carved
    char* freshEnd = nullptr;   // where that run ends
    Run* runs = nullptr;        // runs waiting to be carved
};

// Larger classes, 2 KiB to 256 KiB in powers of two, for the arrays that grow with a level (the
// physics world's lists of bodies, pairs and contacts): each scene's world grows them again, and
// takes the blocks the previous one gave back. Made one block at a time.
constexpr std::size_t kSmallest = kClasses * kStep * 2;
constexpr std::size_t kLargeClasses = 8;

std::array<SizeClass, kClasses + kLargeClasses> gClasses;
static_assert(kClasses + kLargeClasses == RecycledBlocks::kSizes);
std::array<std::size_t, kClasses + kLargeClasses> gExpected{};  // room asked for the next top-up
std::size_t gInUse = 0;
std::size_t gHeapRequests = 0;

// A heap block keeps the address malloc gave just before its payload; a recycled one keeps the
// address of its class there, which no heap block can have.
bool IsRecycled(const void* tag) {
    const auto p = reinterpret_cast<std::uintptr_t>(tag);
    const auto first = reinterpret_cast<std::uintptr_t>(gClasses.data());
    return p >= first && p < first + sizeof gClasses;
}

// The large class for a size over the small classes, or kLargeClasses when there is none.
std::size_t LargeClass(std::size_t size) {
    std::size_t index = 0;
    for (std::size_t bytes = kSmallest; bytes < size && index < kLargeClasses; bytes *= 2) ++index;
    return index;
}

void CarveLarge(std::size_t index) {
    const std::size_t payload = kSmallest << index;
    char* block = static_cast<char*>(std::aligned_alloc(kStep, kHeader + payload));
    if (!block) return;
    ++gHeapRequests;
    char* at = block + kHeader;
    reinterpret_cast<SizeClass**>(at)[-1] = &gClasses[kClasses + index];
    auto* f = reinterpret_cast<FreeBlock*>(at);
    SizeClass& c = gClasses[kClasses + index];
    f->next = c.free;
    c.free = f;
    ++c.freeCount;
}

std::size_t BlockBytes(std::size_t index) {
    return kHeader + (index + 1) * kStep;
}

// Takes a run of at least `count` blocks (and at least a slab's worth) for a small class.
void Carve(std::size_t index, std::size_t count) {
    const std::size_t block = BlockBytes(index);
    const std::size_t blocks = std::max(count, kSlabBytes / block);
    char* run = static_cast<char*>(std::aligned_alloc(kStep, blocks * block));
    if (!run) return;
    ++gHeapRequests;
    SizeClass& c = gClasses[index];
    auto* r = reinterpret_cast<Run*>(run);
    r->next = c.runs;
    r->end = run + blocks * block;
    c.runs = r;
    c.freeCount += blocks;
}

// The next block of a small class that has none on its free list: carved off a run.
FreeBlock* CarveOne(std::size_t index) {
    SizeClass& c = gClasses[index];
    if (c.fresh == c.freshEnd) {
        if (!c.runs) Carve(index, 1);
        Run* r = c.runs;
        if (!r) return nullptr;
        c.runs = r->next;
        c.fresh = reinterpret_cast<char*>(r);
        c.freshEnd = r->end;
    }
    char* payload = c.fresh + kHeader;
    c.fresh += BlockBytes(index);
    reinterpret_cast<SizeClass**>(payload)[-1] = &c;
    return reinterpret_cast<FreeBlock*>(payload);
}

// Writes a byte in each page that starts inside [from + kHeader, to): the first kHeader bytes hold
// a run's or a free block's links, and the page they lie in has been written already. So the
// system gives the pages now.
void TouchPages(char* from, char* to) {
    constexpr std::uintptr_t kPage = 4096;
    const auto first = (reinterpret_cast<std::uintptr_t>(from) + kHeader + kPage - 1) & ~(kPage - 1);
    for (auto at = first; at < reinterpret_cast<std::uintptr_t>(to); at += kPage)
        *reinterpret_cast<volatile char*>(at) = 0;
}

void* FromHeap(std::size_t size, std::size_t alignment) {
    const std::size_t align = alignment < sizeof(void*) ? sizeof(void*) : alignment;
    char* real = static_cast<char*>(std::malloc(size + sizeof(void*) + align - 1));
    if (!real) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(real + sizeof(void*));
    char* payload = reinterpret_cast<char*>((at + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1));
    reinterpret_cast<void**>(payload)[-1] = real;
    return payload;
}

}  // namespace

void* RecycledBlocks::Allocate(std::size_t size, std::size_t alignment) {
    if (size == 0) size = 1;
    if (alignment > kStep) return FromHeap(size, alignment);
    std::size_t index = 0;
    FreeBlock* f = nullptr;
    if (size <= kClasses * kStep) {
        index = (size - 1) / kStep;
        SizeClass& c = gClasses[index];
        if (c.free) {
            f = c.free;
            c.free = f->next;
        } else if (!(f = CarveOne(index))) {
            return FromHeap(size, alignment);
        }
    } else {
        const std::size_t large = LargeClass(size);
        if (large == kLargeClasses) return FromHeap(size, alignment);
        index = kClasses + large;
        if (!gClasses[index].free) CarveLarge(large);
        f = gClasses[index].free;
        if (!f) return FromHeap(size, alignment);
        gClasses[index].free = f->next;
    }
    SizeClass& c = gClasses[index];
    --c.freeCount;
    if (++c.inUse > c.peak) c.peak = c.inUse;
    ++gInUse;
    return f;
}

void RecycledBlocks::Free(void* block) {
    if (!block) return;
    void* tag = static_cast<void**>(block)[-1];
    if (!IsRecycled(tag)) {
        std::free(tag);
        return;
    }
    auto* f = static_cast<FreeBlock*>(block);
    auto* c = static_cast<SizeClass*>(tag);
    f->next = c->free;
    c->free = f;
    ++c->freeCount;
    --c->inUse;
    --gInUse;
}

void RecycledBlocks::TopUp(bool touchPages) {
    // Each size keeps spare what a scene has taken in play at most so far (beyond what it held
    // after its first frame), and at least a slab of a small size (a size first used in play, a
    // component a level adds for the first time, takes one then). Of the large sizes (growing
    // arrays), those in use keep a few spare, and the size above the largest in use three (the next
    // doubling of an array; Bullet's pair cache doubles three at once).
    std::size_t above = 0;
    for (std::size_t i = 0; i < kClasses + kLargeClasses; ++i) {
        SizeClass& c = gClasses[i];
        if (c.peak > c.base) c.growth = std::max(c.growth, c.peak - c.base);
        if (i >= kClasses && (c.peak > 0 || c.inUse > 0)) above = i - kClasses + 1;
    }
    for (std::size_t i = 0; i < kClasses + kLargeClasses; ++i) {
        SizeClass& c = gClasses[i];
        std::size_t wanted = c.growth + c.growth / 2;
        if (i < kClasses) {
            wanted = std::max(wanted, kSlabBytes / (kHeader + (i + 1) * kStep));
        } else if (c.peak > 0 || c.inUse > 0) {
            const std::size_t large = i - kClasses;
            wanted = std::max(wanted, large < 3 ? std::size_t{8} >> large : std::size_t{1});
        } else {
            wanted = std::max(wanted, i - kClasses == above ? std::size_t{3} : std::size_t{0});
        }
        wanted += gExpected[i];
        gExpected[i] = 0;
        if (i < kClasses && c.freeCount < wanted) Carve(i, wanted - c.freeCount);
        while (i >= kClasses && c.freeCount < wanted) {
            const std::size_t before = c.freeCount;
            CarveLarge(i - kClasses);
            if (c.freeCount == before) break;  // the heap said no
        }
        c.base = c.peak = c.inUse;
        if (!touchPages) continue;
        if (i < kClasses) {
            TouchPages(c.fresh, c.freshEnd);
            for (Run* r = c.runs; r; r = r->next) TouchPages(reinterpret_cast<char*>(r), r->end);
        } else {
            for (FreeBlock* f = c.free; f; f = f->next)
                TouchPages(reinterpret_cast<char*>(f),
                           reinterpret_cast<char*>(f) + (kSmallest << (i - kClasses)));
        }
    }
}

RecycledBlocks::BlockCount RecycledBlocks::Count() {
    BlockCount count;
    for (std::size_t i = 0; i < kSizes; ++i) count.inUse[i] = gClasses[i].inUse;
    return count;
}

void RecycledBlocks::ExpectMore(const BlockCount& before, const BlockCount& after, std::size_t times) {
    for (std::size_t i = 0; i < kSizes; ++i)
        if (after.inUse[i] > before.inUse[i]) gExpected[i] += (after.inUse[i] - before.inUse[i]) * times;
}

std::size_t RecycledBlocks::InUse() {
    return gInUse;
}

std::size_t RecycledBlocks::Spare(std::size_t size) {
    if (size == 0) size = 1;
    if (size <= kClasses * kStep) return gClasses[(size - 1) / kStep].freeCount;
    const std::size_t large = LargeClass(size);
    return large == kLargeClasses ? 0 : gClasses[kClasses + large].freeCount;
}

std::size_t RecycledBlocks::HeapRequests() {
    return gHeapRequests;
}

}  // namespace rs
