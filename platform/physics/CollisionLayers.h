#pragma once
// Collision layers: which colliders may touch. Each collider names its layer (`layer` in scene
// files, "" for the default layer) and the layers it touches (`collidesWith`, empty for every
// layer). Two colliders touch, as solids or as a trigger report, only when each takes the other's
// layer. The layer names are the game's: it adds them to LayerNames(), against which `runshot
// validate` checks scene files; the engine gives each name a bit the first time it meets it.
#include <cstdint>
#include <string_view>

#include "platform/core/NameSet.h"
#include "platform/core/RecycledBlocks.h"

namespace rs {

NameSet& LayerNames();

namespace CollisionLayers {
inline constexpr std::uint32_t kEvery = 0xffffffffu;
// The bit of a layer ("" is the default layer's). Beyond 32 names, a name takes the default
// layer's bit, with one log line.
std::uint32_t Bit(std::string_view name);
// The layers a collider touches: the bits of the names, or every layer when there are none.
std::uint32_t Mask(const RecycledVector<RecycledString>& names);
// Whether two colliders of these layers may touch.
inline bool Meet(std::uint32_t groupA, std::uint32_t maskA, std::uint32_t groupB, std::uint32_t maskB) {
    return (groupA & maskB) != 0 && (groupB & maskA) != 0;
}
}  // namespace CollisionLayers

}  // namespace rs
