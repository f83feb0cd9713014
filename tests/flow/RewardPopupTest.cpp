// The reward popups of the game manager, with the shipped popup templates in pools of one: every
// popup handed out is the same object, as a busy pool hands them out again.
#include <gtest/gtest.h>

#include "game/level/ObjectPooler.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenText.h"
#include "support/GameFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

// Starts coin and power rewards through the game manager and checks what the popup shows, where it
// sits and what is paid as the clock is stepped. Each test runs on a level opened and started by
// the fixture, with the coin balance at 5 and the income factor at 1.5. The helpers reach the
// popup through the pool by its tag, so a test can inspect the object the reward has just used.
// Times within a test add up: every StepSeconds continues from the one before it.
constexpr const char* kPoolsOfOne = R"({"objects": [{"name": "Pool", "components": [{
    "type": "ObjectPooler", "pools": [
        {"tag": "GainText", "template": "GainText", "poolSize": 1},
        {"tag": "PowerAddText", "template": "PowerAddText", "poolSize": 1}]}]}]})";

class RewardPopupTest : public test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeScenes(2, [](Scene& s) {
            Object& cam = s.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.transform().SetPosition({0, 6, -8});
            cam.transform().SetEulerAngles({30, 0, 0});
            cam.AddComponent<Camera>();
            const LoadResult r = LoadSceneText(kPoolsOfOne, "popup pools", s, AssetPaths::FromEnvironment());
            EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
        });
        prefs().SetInt("LevelPref", 1);
        prefs().SetFloat("IncomeMultiplier", 1.5f);
        prefs().SetFloat("Coin", 5);
        Open(1);
        Step();
        gm().StartGame();
    }
    // With one object per pool, the front of the queue is the popup in use. The tag must be one
    // listed in kPoolsOfOne, as the lookup is dereferenced unchecked.
    static Object& Popup(const char* tag) {
        return *test::TheLevel().pool->poolDictionary.find(tag)->second.front();
    }
    static ScreenText& TextOf(Object& popup) { return *popup.GetComponentInChildren<ScreenText>(); }
    static Vec2 OnScreen(Vec3 world) { return Camera::Main()->WorldToCanvasPoint(world); }
    // The routine runs up to its first wait inside StartRoutine, which is why the tests can check
    // the payment and the popup's starting state without a step in between.
    void Money(Vec3 at) { gm().StartRoutine(gm().CoinReward(at, 10)); }
};

TEST_F(RewardPopupTest, TheMoneyPopupPaysAtOnceShowsTheRewardRisesAndFades) {
    const Vec3 at{1, 1, 10};
    Money(at);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Coin"), 20.0f) << "stored before any animation: 5 + 10 x 1.5";
    Object& popup = Popup("GainText");
    ScreenText& text = TextOf(popup);
    EXPECT_EQ(text.text, "+15$");
    EXPECT_EQ(text.color, Colors::Green);
    EXPECT_EQ(popup.transform().Parent(), &gm().inGameCanvas->transform());
    EXPECT_EQ(Vec2(popup.transform().LocalPosition()), OnScreen(at)) << "where the reward was earned";
    EXPECT_EQ(popup.transform().LocalScale(), Vec3(0.0f));

    StepSeconds(0.1);  // the coin display counts up in the general format
    const float shown = std::stof(gm().coinText->text);
    EXPECT_GT(shown, 5.0f);
    EXPECT_LT(shown, 20.0f);
    // 0.25 s in all: the count has reached 20 and the popup its full scale of 0.8.
    StepSeconds(0.15);
    EXPECT_EQ(gm().coinText->text, "20");
    EXPECT_NEAR(popup.transform().LocalScale().x, 0.8f, 1e-4f);
    StepSeconds(0.05);  // the coins have landed: the counter takes a punch
    // The distance from 1 is compared, so a punch in either direction passes.
    EXPECT_GT(std::abs(gm().coinText->transform().LocalScale().x - 1.0f), 0.02f);

    StepSeconds(0.6);  // 0.9 s: still whole, on its way up
    EXPECT_EQ(text.color, Colors::Green);
    EXPECT_GT(popup.transform().LocalPosition().y, OnScreen(at).y + 150.0f);
    StepSeconds(0.45);  // 1.35 s: faded out and shrunk away
    EXPECT_NEAR(text.color.w, 0.0f, 1e-4f);
    EXPECT_NEAR(popup.transform().LocalScale().x, 0.0f, 1e-4f);
    StepSeconds(0.1);
    EXPECT_NEAR(popup.transform().LocalPosition().y, OnScreen(at).y + 300.0f, 0.01f) << "risen 300 units";
    EXPECT_NEAR(gm().coinText->transform().LocalScale().x, 1.0f, 1e-4f) << "the counter has settled";
}

TEST_F(RewardPopupTest, APopupHandedOutAgainWhileFadingStartsFresh) {
    Money({1, 1, 10});
    // Falls between 0.9 s, when the popup is still whole, and 1.35 s, when it is gone.
    StepSeconds(1.15);  // the fade of the first reward is under way
    Object& popup = Popup("GainText");
    // Without a fade in progress, the checks below would prove nothing about stopping it.
    ASSERT_LT(TextOf(popup).color.w, 0.9f);
    const Vec3 second{-1, 1, 14};
    Money(second);
    EXPECT_EQ(popup.transform().LocalScale(), Vec3(0.0f)) << "it grows from nothing again";
    // The first fade would have ended 0.2 s into this wait (1.35 - 1.15), so had it survived, the
    // text would be transparent by now.
    StepSeconds(0.5);
    EXPECT_EQ(TextOf(popup).color, Colors::Green) << "the old fade is gone with the old moves";
    EXPECT_NEAR(popup.transform().LocalScale().x, 0.8f, 1e-4f);
    // Only x is compared, because the popup is already rising; the two rewards lie on opposite
    // sides of x = 0.
    EXPECT_LT(std::abs(popup.transform().LocalPosition().x - OnScreen(second).x), 1.0f);
    // Both rewards are paid in full: 5 + 15 + 15.
    EXPECT_FLOAT_EQ(prefs().GetFloat("Coin"), 35.0f);
}

TEST_F(RewardPopupTest, ThePowerPopupShowsOneDecimalAndPaysNothing) {
    struct Case {
        float price;
        const char* text;
    };
    // 12.25 is exact in binary, so this case pins a half to rounding up to 12.3; 2.0 pins the kept
    // zero.
    for (const Case& c : {Case{1.5f, "+1.5 Power"}, Case{2.0f, "+2.0 Power"}, Case{12.25f, "+12.3 Power"}}) {
        const Vec3 at{0, 1, 12};
        gm().StartRoutine(gm().PowerReward(at, c.price));
        Object& popup = Popup("PowerAddText");
        EXPECT_EQ(TextOf(popup).text, c.text);
        // From the second case on, this also shows the reset, since the same popup ended the
        // previous case transparent.
        EXPECT_EQ(TextOf(popup).color, Colors::Green);
        EXPECT_EQ(Vec2(popup.transform().LocalPosition()), OnScreen(at));
        StepSeconds(0.5);
        EXPECT_NEAR(popup.transform().LocalScale().x, 0.8f, 1e-4f);
        StepSeconds(0.9);
        EXPECT_NEAR(TextOf(popup).color.w, 0.0f, 1e-4f) << c.text;
        EXPECT_FLOAT_EQ(prefs().GetFloat("Coin"), 5.0f) << "no income factor, no coins";
    }
}

}  // namespace
}  // namespace rs
