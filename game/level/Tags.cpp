#include "game/level/Tags.h"

namespace rs {

NameSet& PoolTagNames() {
    static NameSet names = [] {
        NameSet n("pool tag", false);
        for (std::string_view tag : PoolTags::All) n.Add(tag);
        return n;
    }();
    return names;
}

namespace {
// The scene tags join the engine's own ("Untagged", "MainCamera").
const bool kTagsAdded = [] {
    for (std::string_view tag : Tags::All) TagNames().Add(tag);
    return true;
}();
}  // namespace

}  // namespace rs
