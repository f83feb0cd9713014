/*
 * Keeps integers and floats in two separate maps, so one key may hold a value of each kind. The
 * setters report whether anything changed, and All() merges both maps into one sorted list.
 */
#include "platform/services/PrefsCache.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace rs {

int PrefsCache::GetInt(std::string_view key) const {
    auto it = ints_.find(key);
    // A missing key reads as 0 and is not added.
    return it == ints_.end() ? 0 : it->second;
}

float PrefsCache::GetFloat(std::string_view key) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? 0.0f : it->second;
}

bool PrefsCache::SetInt(std::string_view key, int value) {
    auto it = ints_.find(key);
    if (it == ints_.end()) {
        ints_.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(value));
        // A new key counts as a change even when its value is 0, which GetInt() answered before.
        return true;
    }
    const bool changed = it->second != value;
    it->second = value;
    return changed;
}

bool PrefsCache::SetFloat(std::string_view key, float value) {
    auto it = floats_.find(key);
    if (it == floats_.end()) {
        floats_.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(value));
        return true;
    }
    // Bitwise, so that -0.0 over 0.0 still counts as a change.
    const bool changed = std::memcmp(&it->second, &value, sizeof value) != 0;
    // By the same comparison, storing identical NaN bits again is no change, though != would call
    // it one.
    it->second = value;
    return changed;
}

std::vector<PrefEntry> PrefsCache::All() const {
    std::vector<PrefEntry> out;
    out.reserve(ints_.size() + floats_.size());
    for (const auto& [key, value] : ints_) out.push_back({std::string(key), PrefKind::Int, value, 0.0f});
    for (const auto& [key, value] : floats_) out.push_back({std::string(key), PrefKind::Float, 0, value});
    std::stable_sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) {
        // Orders by key, then Int before Float, so the result does not depend on the maps' own
        // order.
        if (a.key != b.key) return a.key < b.key;
        return a.kind == PrefKind::Int && b.kind == PrefKind::Float;
    });
    return out;
}

void PrefsCache::Clear() {
    ints_.clear();
    floats_.clear();
}

}  // namespace rs
