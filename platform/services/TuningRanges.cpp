/*
 * Keeps one process-wide table from key to number range.
 */
#include "platform/services/TuningRanges.h"

#include <functional>
#include <map>

namespace rs {
namespace {

// The transparent comparison lets Find() look up a string_view without building a string.
std::map<std::string, TuningRange, std::less<>>& Table() {
    static std::map<std::string, TuningRange, std::less<>> table;
    return table;
}

}  // namespace

void TuningRanges::Set(std::string_view key, TuningRange range) {
    // Setting a key again replaces its range.
    Table()[std::string(key)] = range;
}

std::optional<TuningRange> TuningRanges::Find(std::string_view key) {
    const auto it = Table().find(key);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

}  // namespace rs
