/*
 * Finds the known name with the fewest edits to a given one. Both ClosestName overloads go through
 * Nearest, which measures each candidate with EditDistance and drops those too far off for their
 * length; DidYouMean turns the result into text to append to a message.
 */
#include "platform/core/ClosestName.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace rs {
namespace {

char Folded(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

template <class Name>
std::optional<std::string> Nearest(std::string_view name, std::span<const Name> known) {
    std::optional<std::string> best;
    std::size_t bestDistance = 0;
    for (const Name& candidate : known) {
        const std::string_view k(candidate);
        // The name itself is no suggestion, but one that differs only in case is: its distance is
        // 0.
        if (k == name) continue;
        // Rounds down: 13 letters allow 4 edits, 5 allow 1, and names of 1 or 2 letters none
        // beyond case.
        const std::size_t limit = std::min<std::size_t>(4, std::max(name.size(), k.size()) / 3);
        const std::size_t d = EditDistance(name, k);
        if (d > limit) continue;
        if (!best || d < bestDistance) {
            best = std::string(k);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
    // Optimal string alignment: three rows of the table are enough.
    const std::size_t n = b.size();
    std::vector<std::size_t> before(n + 1), previous(n + 1), current(n + 1);
    for (std::size_t j = 0; j <= n; ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= n; ++j) {
            const bool same = Folded(a[i - 1]) == Folded(b[j - 1]);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            // A swap is one edit, counted from two rows and two columns back: "ab" to "ba" costs 2
            // by the line above, but before[0] + 1 = 1.
            if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) &&
                Folded(a[i - 2]) == Folded(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // Rotates the rows: the finished one becomes previous, and the oldest is reused, as the
        // next pass overwrites it whole.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[n];
}

std::optional<std::string> ClosestName(std::string_view name, std::span<const std::string> known) {
    return Nearest(name, known);
}

std::optional<std::string> ClosestName(std::string_view name, std::span<const std::string_view> known) {
    return Nearest(name, known);
}

std::string DidYouMean(std::string_view name, std::span<const std::string> known) {
    const std::optional<std::string> near = ClosestName(name, known);
    return near ? " (did you mean '" + *near + "'?)" : std::string();
}

}  // namespace rs
