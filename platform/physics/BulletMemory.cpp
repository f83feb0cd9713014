#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/RecycledBlocks.h"

namespace rs {
namespace {

// Bullet's allocations (broadphase proxies and tree nodes, pairs' algorithms beyond the pools) come
// from recycled blocks: Bullet frees and takes tree nodes again as bodies start and stop moving,
// which would otherwise cost mallocs in steady play. Installed before main, so before any Bullet
// object is made; blocks Bullet made before would still be freed right (RecycledBlocks::Free).
void* Allocate(std::size_t size, int alignment) {
    return RecycledBlocks::Allocate(size, static_cast<std::size_t>(alignment));
}

const bool kInstalled = [] {
    btAlignedAllocSetCustomAligned(Allocate, RecycledBlocks::Free);
    return true;
}();

}  // namespace
}  // namespace rs
