#pragma once
// Haptic feedback: light and medium impacts, success and failure patterns. Every pulse is kept in
// a short record (the last kRecent pulses in order, and a total per pattern) without allocating.
#include <array>
#include <cstddef>
#include <vector>

namespace rs {

enum class HapticPattern { Light, Medium, Success, Failure };
inline constexpr std::size_t kHapticPatternCount = 4;

class Haptics {
  public:
    static constexpr std::size_t kRecent = 64;

    Haptics();
    virtual ~Haptics();
    // Implementations record the pulse (Record) and then play it.
    virtual void Play(HapticPattern pattern) = 0;
    void Light() { Play(HapticPattern::Light); }
    void Medium() { Play(HapticPattern::Medium); }
    void Success() { Play(HapticPattern::Success); }
    void Failure() { Play(HapticPattern::Failure); }

    // The last pulses, oldest first (at most kRecent).
    const std::vector<HapticPattern>& Recent() const { return recent_; }
    // Pulses of one pattern since the start or the last ClearRecord().
    std::size_t Count(HapticPattern pattern) const;
    void ClearRecord();

    // Vibration switched off: pulses are still recorded, but nothing rumbles.
    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_; }

  protected:
    void Record(HapticPattern pattern);

  private:
    std::vector<HapticPattern> recent_;
    std::array<std::size_t, kHapticPatternCount> totals_{};
    bool enabled_ = true;
};

}  // namespace rs
