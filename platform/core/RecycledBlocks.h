#pragma once
#include <cstddef>

namespace rs {

// Small heap blocks that are taken and given back over and over (Bullet's broadphase nodes, routine
// frames) come from free lists by size class instead of the heap: after the first use of a size,
// taking one allocates nothing. Blocks are kept for the process. Requests over 1 KiB (or aligned
// beyond 16 bytes) go to the heap. One thread only, like the frame loop that uses it.
namespace RecycledBlocks {
void* Allocate(std::size_t size, std::size_t alignment = 16);
// Takes back a block from Allocate, or one that follows Bullet's default layout (the heap
// block's address stored just before the payload).
void Free(void* block);
std::size_t InUse();  // recycled blocks handed out and not yet given back
}  // namespace RecycledBlocks

}  // namespace rs
