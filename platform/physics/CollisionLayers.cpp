/*
 * Gives each layer name a bit, in order of first use, from a 32-entry table that lasts for the
 * process. Mask ORs the bits of several names, so naming a layer there also claims its bit; names
 * are not checked against LayerNames.
 */
#include "platform/physics/CollisionLayers.h"

#include <array>
#include <string>

#include "platform/core/Log.h"

namespace rs {

NameSet& LayerNames() {
    static NameSet names("collision layer", true);
    return names;
}

namespace CollisionLayers {

namespace {
struct Table {
    std::array<std::string, 32> names;  // names[0] is the default layer, ""
    std::size_t used = 1;
    bool full = false;
};
Table& Layers() {
    static Table table;
    return table;
}
}  // namespace

std::uint32_t Bit(std::string_view name) {
    if (name.empty()) return 1u;
    Table& t = Layers();
    for (std::size_t i = 1; i < t.used; ++i)
        if (t.names[i] == name) return 1u << i;
    if (t.used == t.names.size()) {
        if (!t.full)
            Log::Printf(
                "collision layer \"%.*s\": 32 layers are in use; it touches as the default layer does",
                static_cast<int>(name.size()), name.data());
        t.full = true;
        return 1u;
    }
    t.names[t.used] = std::string(name);
    // The count goes up after the shift: the first name takes slot 1 and bit value 2, the second
    // slot 2 and value 4.
    return 1u << t.used++;
}

std::uint32_t Mask(const RecycledVector<RecycledString>& names) {
    if (names.empty()) return kEvery;
    std::uint32_t mask = 0;
    for (const RecycledString& n : names) mask |= Bit(std::string_view(n));
    return mask;
}

}  // namespace CollisionLayers
}  // namespace rs
