// The controller rumble against SDL's virtual game controllers: plugged in before and after the
// start, pulled out, one that cannot rumble, and the haptics playing through it.
#include <gtest/gtest.h>
#ifdef RUNSHOT_HAS_WINDOW
#include <SDL.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/gl/SdlRumbleDevice.h"
#include "platform/services/RumbleHaptics.h"

namespace rs {
namespace {

struct Motors {
    Uint16 low = 0, high = 0;
};

// A virtual pad that records what its motors were asked to do.
class VirtualPad {
  public:
    explicit VirtualPad(bool canRumble, const char* name = "Test Pad") {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = name;
        d.userdata = this;
        if (canRumble)
            d.Rumble = [](void* self, Uint16 low, Uint16 high) {
                static_cast<VirtualPad*>(self)->calls.push_back({low, high});
                return 0;
            };
        index_ = SDL_JoystickAttachVirtualEx(&d);
    }
    ~VirtualPad() { Unplug(); }
    bool Plugged() const { return index_ >= 0; }
    void Unplug() {
        if (index_ < 0) return;
        // Device indices shift as pads go: find this one again by its instance id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == instance_) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        index_ = -1;
    }
    void Remember() { instance_ = SDL_JoystickGetDeviceInstanceID(index_); }
    std::vector<Motors> calls;

  private:
    int index_ = -1;
    SDL_JoystickID instance_ = -1;
};

class SdlRumbleDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    // Hands pending controller events to the device, as the window does.
    void Pump(SdlRumbleDevice& device) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) device.HandleEvent(e);
    }
    VirtualPad& Plug(std::vector<std::unique_ptr<VirtualPad>>& pads, bool canRumble,
                     const char* name = "Test Pad") {
        pads.push_back(std::make_unique<VirtualPad>(canRumble, name));
        EXPECT_TRUE(pads.back()->Plugged()) << SDL_GetError();
        pads.back()->Remember();
        return *pads.back();
    }
};

TEST_F(SdlRumbleDeviceTest, WithNoControllerNothingRumblesAndNothingBreaks) {
    SdlRumbleDevice device;
    ASSERT_TRUE(device.Start());
    Pump(device);
    EXPECT_FALSE(device.Connected());
    device.Rumble({1, 1, 100});
    RumbleHaptics haptics(&device);
    haptics.Failure();
    EXPECT_EQ(haptics.Count(HapticPattern::Failure), 1u) << "the pulse is still recorded";
}

TEST_F(SdlRumbleDeviceTest, AControllerPluggedInLaterRumblesAndStopsWhenPulledOut) {
    SdlRumbleDevice device;
    ASSERT_TRUE(device.Start());
    std::vector<std::unique_ptr<VirtualPad>> pads;
    VirtualPad& pad = Plug(pads, true);
    Pump(device);
    ASSERT_TRUE(device.Connected());
    EXPECT_TRUE(Log::Contains("rumble: using 'Test Pad'"));

    device.Rumble({0.5f, 1.0f, 80});
    ASSERT_EQ(pad.calls.size(), 1u);
    EXPECT_EQ(pad.calls[0].low, 32768);
    EXPECT_EQ(pad.calls[0].high, 65535);
    device.Rumble({-1.0f, 3.0f, 80});  // strengths beyond 0..1 are held to it
    ASSERT_EQ(pad.calls.size(), 2u);
    EXPECT_EQ(pad.calls[1].low, 0);
    EXPECT_EQ(pad.calls[1].high, 65535);

    // The game's haptics reach the pad with each pattern's feel.
    RumbleHaptics haptics(&device);
    haptics.Medium();
    ASSERT_EQ(pad.calls.size(), 3u);
    const RumblePulse medium = RumbleHaptics::PulseFor(HapticPattern::Medium);
    EXPECT_NEAR(pad.calls[2].low, medium.lowMotor * 65535, 1);
    EXPECT_NEAR(pad.calls[2].high, medium.highMotor * 65535, 1);

    pad.Unplug();
    Pump(device);
    EXPECT_FALSE(device.Connected());
    EXPECT_TRUE(Log::Contains("went away"));
    haptics.Failure();
    EXPECT_EQ(pad.calls.size(), 3u);
}

TEST_F(SdlRumbleDeviceTest, PullingOutThePadInUseMovesToAnotherThatCanRumble) {
    std::vector<std::unique_ptr<VirtualPad>> pads;
    VirtualPad& mute = Plug(pads, false, "Mute Pad");
    VirtualPad& first = Plug(pads, true, "First Pad");
    VirtualPad& second = Plug(pads, true, "Second Pad");
    SdlRumbleDevice device;
    ASSERT_TRUE(device.Start());  // already plugged in: opened at the start
    EXPECT_TRUE(device.Connected());
    EXPECT_TRUE(Log::Contains("'Mute Pad' cannot rumble"));
    Pump(device);  // the start-up "added" events change nothing
    device.Rumble({0.2f, 0.2f, 50});
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());

    first.Unplug();
    Pump(device);
    ASSERT_TRUE(device.Connected());
    device.Rumble({0.3f, 0.3f, 50});
    EXPECT_EQ(second.calls.size(), 1u);
    EXPECT_TRUE(mute.calls.empty());

    second.Unplug();  // only the mute pad is left
    Pump(device);
    EXPECT_FALSE(device.Connected());
}

TEST_F(SdlRumbleDeviceTest, OtherEventsAreLeftToTheWindow) {
    SdlRumbleDevice device;
    ASSERT_TRUE(device.Start());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(device.HandleEvent(key));
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 12345;  // a pad this device never had
    EXPECT_TRUE(device.HandleEvent(gone));
    EXPECT_FALSE(device.Connected());
}

}  // namespace
}  // namespace rs
#endif
