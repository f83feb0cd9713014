// Coin rewards on the shipped level flow, whose start screen holds the shop: the shop's wake sets
// the income factor that every reward is multiplied by, and what the shop sells changes it.
#include <gtest/gtest.h>

#include "game/level/ObjectPooler.h"
#include "game/shop/UpgradeManager.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneLoader.h"
#include "platform/render/Button.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenLayout.h"
#include "platform/render/ScreenText.h"
#include "support/GameFixture.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

class ShopRewardTest : public test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        for (int i = 0; i < 2; ++i)
            engine.AddScene(SceneEntry{
                "level" + std::to_string(i), [](Scene& s) {
                    Object& cam = s.CreateObject("Main Camera");
                    cam.SetTag("MainCamera");
                    cam.transform().SetPosition({0, 6, -8});
                    cam.AddComponent<Camera>();
                    const LoadResult r =
                        LoadSceneText(R"({"objects": [{"template": "LevelFlow"}, {"template": "Pooler"}]})",
                                      "level", s, AssetPaths::FromEnvironment());
                    EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
                    return r.ok;
                }});
        prefs().SetInt("LevelPref", 1);
    }
    // A click, as the mouse or a finger makes it, on the middle of a screen control.
    void Click(const std::string& action) {
        Button* b = Button::FindByAction(*engine.ActiveScene(), action);
        ASSERT_NE(b, nullptr) << action;
        const Vec2 at = CanvasPointToViewport(CanvasPosition(b->transform()), Input::ScreenSize());
        Input::FeedPointerViewport(true, at);
        Step();
        Input::FeedPointerViewport(false, at);
        Step();
    }
    // A money pickup's reward (price 10); answers what its popup reads (the one popup handed out).
    std::string Pickup() {
        gm().StartRoutine(gm().CoinReward({0, 1, 10}, 10));
        for (Object* popup : test::TheLevel().pool->poolDictionary.find("GainText")->second.Items())
            if (popup->transform().Parent() == &gm().inGameCanvas->transform())
                return popup->GetComponentInChildren<ScreenText>()->text;
        return "(no popup)";
    }
    float Coins() { return prefs().GetFloat("Coin"); }
};

TEST_F(ShopRewardTest, OnAFreshInstallAPickupPaysTenAndTheBalanceShowsFromTheStartScreenOn) {
    Open(1);
    EXPECT_FLOAT_EQ(prefs().GetFloat("IncomeMultiplier"), 1.0f) << "the start screen's shop has woken";
    EXPECT_TRUE(gm().coinText->object().ActiveInHierarchy()) << "the balance shows on the start screen";
    Click("start");
    EXPECT_EQ(gm().Phase(), GamePhase::Running);
    EXPECT_EQ(Pickup(), "+10$");
    EXPECT_FLOAT_EQ(Coins(), 10.0f);
    StepSeconds(0.3);
    EXPECT_TRUE(gm().coinText->object().ActiveInHierarchy());
    EXPECT_EQ(gm().coinText->text, "10");
}

TEST_F(ShopRewardTest, AClickOnTheIncomeSlotBuysWithoutStartingAndTheNextPickupPaysEleven) {
    prefs().SetFloat("Coin", 80);  // the shipped first income price
    Open(1);
    Step();
    Click(UpgradeManager::BuyAction(UpgradeManager::kIncome));
    EXPECT_EQ(gm().Phase(), GamePhase::Waiting) << "a tap on a slot does not start the level";
    EXPECT_EQ(Coins(), 0.0f) << "down to exactly nothing";
    EXPECT_EQ(gm().coinText->text, "0");
    EXPECT_EQ(prefs().GetInt("IncomeLevel"), 1);
    EXPECT_FLOAT_EQ(prefs().GetFloat("IncomeMultiplier"), 1.1f);
    Click(UpgradeManager::BuyAction(UpgradeManager::kIncome));  // refused: nothing left
    EXPECT_EQ(prefs().GetInt("IncomeLevel"), 1);
    EXPECT_EQ(gm().Phase(), GamePhase::Waiting);

    Click("start");
    EXPECT_EQ(Pickup(), "+11$");
    EXPECT_FLOAT_EQ(Coins(), 11.0f);
}

}  // namespace
}  // namespace rs
