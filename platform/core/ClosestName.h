#pragma once
// The known name a misspelt one was most likely meant to be: "StartFireRat" -> "StartFireRate".
// Distance is counted in edits (a letter added, dropped, changed, or two neighbours swapped),
// with letter case ignored; a name is only offered when it is close enough to be a typo of it
// (at most a third of the longer name's letters, and at most 4).
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rs {

// Edits between the two names, case ignored.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The nearest of `known` (the first of equals), or none when nothing is near.
std::optional<std::string> ClosestName(std::string_view name, std::span<const std::string> known);
std::optional<std::string> ClosestName(std::string_view name, std::span<const std::string_view> known);

// " (did you mean 'StartFireRate'?)" when a name is near, else "".
std::string DidYouMean(std::string_view name, std::span<const std::string> known);

}  // namespace rs
