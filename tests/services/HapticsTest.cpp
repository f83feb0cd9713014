#include <gtest/gtest.h>

#include "platform/services/RecordingHaptics.h"
#include "platform/services/RumbleHaptics.h"

namespace rs {
namespace {

TEST(HapticsTest, TheRecordKeepsTheLastPulsesInOrderAndTotalsEveryPattern) {
    RecordingHaptics haptics;
    const auto* storage = haptics.Recent().data();
    for (int i = 0; i < 100; ++i) haptics.Light();
    haptics.Medium();
    haptics.Success();
    haptics.Failure();
    ASSERT_EQ(haptics.Recent().size(), Haptics::kRecent);
    EXPECT_EQ(haptics.Recent().data(), storage) << "the record never reallocates";
    EXPECT_EQ(haptics.Recent()[Haptics::kRecent - 4], HapticPattern::Light);
    EXPECT_EQ(haptics.Recent()[Haptics::kRecent - 3], HapticPattern::Medium);
    EXPECT_EQ(haptics.Recent()[Haptics::kRecent - 2], HapticPattern::Success);
    EXPECT_EQ(haptics.Recent()[Haptics::kRecent - 1], HapticPattern::Failure);
    EXPECT_EQ(haptics.Count(HapticPattern::Light), 100u);
    EXPECT_EQ(haptics.Count(HapticPattern::Failure), 1u);
    haptics.ClearRecord();
    EXPECT_TRUE(haptics.Recent().empty());
    EXPECT_EQ(haptics.Count(HapticPattern::Light), 0u);
}

struct FakeController : RumbleDevice {
    bool connected = true;
    std::vector<RumblePulse> pulses;
    bool Connected() const override { return connected; }
    void Rumble(const RumblePulse& pulse) override { pulses.push_back(pulse); }
};

TEST(HapticsTest, AConnectedControllerRumblesEveryPulseAndEachPatternFeelsDifferent) {
    FakeController pad;
    RumbleHaptics haptics;
    haptics.Light();  // no device yet: recorded only
    haptics.SetDevice(&pad);
    haptics.Light();
    haptics.Success();
    pad.connected = false;
    haptics.Failure();
    EXPECT_EQ(haptics.Recent().size(), 4u);
    ASSERT_EQ(pad.pulses.size(), 2u);
    EXPECT_EQ(pad.pulses[0].milliseconds, RumbleHaptics::PulseFor(HapticPattern::Light).milliseconds);
    EXPECT_EQ(pad.pulses[1].milliseconds, RumbleHaptics::PulseFor(HapticPattern::Success).milliseconds);
    const HapticPattern all[] = {HapticPattern::Light, HapticPattern::Medium, HapticPattern::Success,
                                 HapticPattern::Failure};
    for (HapticPattern a : all) {
        const RumblePulse p = RumbleHaptics::PulseFor(a);
        EXPECT_GT(p.milliseconds, 0u);
        EXPECT_LE(std::max(p.lowMotor, p.highMotor), 1.0f);
        for (HapticPattern b : all)
            if (a != b) {
                EXPECT_NE(p.milliseconds, RumbleHaptics::PulseFor(b).milliseconds);
            }
    }
}

}  // namespace
}  // namespace rs
