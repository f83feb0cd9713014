#include "platform/services/Haptics.h"

namespace rs {

Haptics::Haptics() {
    recent_.reserve(kRecent);
}

Haptics::~Haptics() = default;

std::size_t Haptics::Count(HapticPattern pattern) const {
    const auto i = static_cast<std::size_t>(pattern);
    return i < totals_.size() ? totals_[i] : 0;
}

void Haptics::ClearRecord() {
    recent_.clear();  // keeps its capacity
    totals_.fill(0);
}

void Haptics::Record(HapticPattern pattern) {
    const auto i = static_cast<std::size_t>(pattern);
    if (i >= totals_.size()) return;
    ++totals_[i];
    // Shifting 63 small values keeps the record in order with no allocation.
    if (recent_.size() == kRecent) recent_.erase(recent_.begin());
    recent_.push_back(pattern);
}

}  // namespace rs
