/*
 * Turns the run of failures so far into a capped, randomized wait.
 */
#include "platform/services/RetryBackoff.h"

#include <algorithm>

namespace rs {

RetryBackoff::RetryBackoff(Duration first, Duration longest, std::uint64_t seed)
    : first_(std::max(first, Duration(1))), longest_(std::max(longest, first_)), random_(seed) {}

RetryBackoff::Duration RetryBackoff::Next() {
    // Doubles per failure in a row until the cap.
    Duration wait = first_;
    // With first 1000 ms and longest 5000 ms, the fourth call reaches 8000, is cut to 5000 and
    // draws from 2500 to 5000.
    for (int i = 0; i < failures_ && wait < longest_; ++i) wait *= 2;
    wait = std::min(wait, longest_);
    if (failures_ < 64) ++failures_;
    std::uniform_int_distribution<Duration::rep> within(wait.count() / 2, wait.count());
    return Duration(within(random_));
}

}  // namespace rs
