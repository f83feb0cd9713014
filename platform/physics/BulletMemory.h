#pragma once
#include <cstddef>

namespace rs {

// Bullet's small allocations (broadphase proxies and tree nodes, pairs' algorithms beyond the pools)
// come from recycled blocks instead of the heap: Bullet frees and takes them again as bodies start
// and stop moving, which would otherwise cost mallocs in steady play. Blocks are kept for the
// process; larger requests go to the heap as before. Installed before any Bullet object is made.
namespace BulletMemory {
// Blocks handed out by size class and not given back, and those made in all (for tests).
std::size_t BlocksInUse();
std::size_t BlocksMade();
}  // namespace BulletMemory

}  // namespace rs
