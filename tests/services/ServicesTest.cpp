/*
 * Checks that Services hands out whatever was installed last, fills empty places with fresh
 * in-memory services, and passes a rumble device on to haptics that can drive one.
 */
#include <gtest/gtest.h>

#include "platform/services/MemoryTuningConfig.h"
#include "platform/services/RecordingHaptics.h"
#include "platform/services/RumbleHaptics.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

class ServicesTest : public ::testing::Test {
  protected:
    // Services are static, so what one test installs would otherwise reach the next.
    void TearDown() override { Services::InstallInMemory(); }
};

TEST_F(ServicesTest, InstalledServicesAreReachedAndInMemoryOnesStartFresh) {
    Services::InstallInMemory();
    Services::Prefs().SetInt("Level", 4);
    Services::Events().LevelStarted(4);
    Services::Haptic().Success();
    EXPECT_EQ(Services::Prefs().GetInt("Level"), 4);

    // A second install makes new objects: the level, event and haptic from above are gone.
    Services::InstallInMemory();
    EXPECT_EQ(Services::Prefs().GetInt("Level"), 0);
    EXPECT_TRUE(Services::Events().Events().empty());
    EXPECT_TRUE(Services::Haptic().Recent().empty());
    EXPECT_EQ(Services::Tuning().GetFloat("Speed", 4.0f), 4.0f);

    auto tuning = std::make_unique<MemoryTuningConfig>();
    tuning->Set("Speed", 6.0f);
    // The other three places are null, yet Prefs works right after.
    Services::Install(nullptr, std::move(tuning), nullptr, nullptr);  // null: an in-memory one
    EXPECT_EQ(Services::Tuning().GetFloat("Speed", 4.0f), 6.0f);
    Services::Prefs().SetFloat("Coin", 1.5f);
    EXPECT_EQ(Services::Prefs().GetFloat("Coin"), 1.5f);
}

TEST_F(ServicesTest, TheWindowReachesTheRumbleOfTheInstalledHaptics) {
    struct Pad : RumbleDevice {
        int pulses = 0;
        bool Connected() const override { return true; }
        void Rumble(const RumblePulse&) override { ++pulses; }
    } pad;
    // False tells the caller that nothing took the device.
    EXPECT_FALSE(Services::SetRumbleDevice(&pad));  // the in-memory haptics only record
    Services::Install(nullptr, nullptr, nullptr, std::make_unique<RumbleHaptics>());
    EXPECT_TRUE(Services::SetRumbleDevice(&pad));
    Services::Haptic().Medium();
    EXPECT_EQ(pad.pulses, 1);
    // Detaches the local pad before it goes out of scope; the later pulse must not reach it.
    Services::SetRumbleDevice(nullptr);
    Services::Haptic().Medium();
    EXPECT_EQ(pad.pulses, 1);
}

}  // namespace
}  // namespace rs
