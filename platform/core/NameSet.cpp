/*
 * Holds a list of permitted names, checks strings against it by linear search, and builds the
 * message for an unknown one, listing the names in the order they were added.
 */
#include "platform/core/NameSet.h"

#include <algorithm>

namespace rs {

NameSet::NameSet(std::string what, bool emptyMeansNone)
    : what_(std::move(what)), emptyMeansNone_(emptyMeansNone) {}

void NameSet::Add(std::string_view name) {
    // When empty means none, adding "" stores nothing, because Contains already accepts it.
    if (!Contains(name)) names_.emplace_back(name);
}

bool NameSet::Contains(std::string_view name) const {
    if (name.empty() && emptyMeansNone_) return true;
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::string NameSet::Unknown(std::string_view name) const {
    std::string known;
    for (const std::string& n : names_) known += (known.empty() ? "\"" : ", \"") + n + "\"";
    return "unknown " + what_ + " \"" + std::string(name) + "\" (known: " + known +
           (emptyMeansNone_ ? "; \"\" for none)" : ")");
}

// The set is shared and returned by mutable reference, so callers can add further tags.
NameSet& TagNames() {
    static NameSet tags = [] {
        NameSet t("tag", false);
        t.Add("Untagged");
        t.Add("MainCamera");
        return t;
    }();
    return tags;
}

}  // namespace rs
