#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace rs {
namespace {

// Classes of 16 to 512 bytes in steps of 16. Each block is a 16-byte header (its last word tells the
// class) before the payload, so payloads keep Bullet's 16-byte alignment.
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 32;
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
};

std::array<SizeClass, kClasses> gClasses;
std::size_t gInUse = 0;
std::size_t gMade = 0;

// A block from the default scheme keeps the address malloc gave at payload[-1]; ours keep the
// address of their class there, which no heap block can have.
bool IsOurs(void* tag) {
    const auto p = reinterpret_cast<std::uintptr_t>(tag);
    const auto first = reinterpret_cast<std::uintptr_t>(gClasses.data());
    return p >= first && p < first + sizeof gClasses;
}

void Carve(std::size_t index) {
    const std::size_t block = kHeader + (index + 1) * kStep;
    char* slab = static_cast<char*>(std::aligned_alloc(kStep, kSlabBytes));
    if (!slab) return;
    for (std::size_t at = 0; at + block <= kSlabBytes; at += block) {
        char* payload = slab + at + kHeader;
        reinterpret_cast<SizeClass**>(payload)[-1] = &gClasses[index];
        auto* f = reinterpret_cast<FreeBlock*>(payload);
        f->next = gClasses[index].free;
        gClasses[index].free = f;
        ++gMade;
    }
}

void* Allocate(std::size_t size, int alignment) {
    if (size == 0) size = 1;
    if (size <= kClasses * kStep && alignment <= static_cast<int>(kStep)) {
        const std::size_t index = (size - 1) / kStep;
        SizeClass& c = gClasses[index];
        if (!c.free) Carve(index);
        if (FreeBlock* f = c.free) {
            c.free = f->next;
            ++gInUse;
            return f;
        }
    }
    // As Bullet's default: the heap block's address just before the aligned payload.
    const std::size_t align = alignment < static_cast<int>(sizeof(void*)) ? sizeof(void*) : static_cast<std::size_t>(alignment);
    char* real = static_cast<char*>(std::malloc(size + sizeof(void*) + align - 1));
    if (!real) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(real + sizeof(void*));
    char* payload = reinterpret_cast<char*>((at + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1));
    reinterpret_cast<void**>(payload)[-1] = real;
    return payload;
}

void Free(void* payload) {
    if (!payload) return;
    void* tag = static_cast<void**>(payload)[-1];
    if (!IsOurs(tag)) {
        std::free(tag);
        return;
    }
    auto* c = static_cast<SizeClass*>(tag);
    auto* f = static_cast<FreeBlock*>(payload);
    f->next = c->free;
    c->free = f;
    --gInUse;
}

const bool kInstalled = [] {
    btAlignedAllocSetCustomAligned(Allocate, Free);
    return true;
}();

}  // namespace

std::size_t BulletMemory::BlocksInUse() {
    return gInUse;
}
std::size_t BulletMemory::BlocksMade() {
    return gMade;
}

}  // namespace rs
