// The shop as the game ships it: the start screen's slots, where they stand on every window shape,
// and the price document against what the shipped levels pay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/shop/UpgradeManager.h"
#include "game/shop/UpgradePrices.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SceneLoader.h"
#include "platform/render/Button.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenLayout.h"
#include "platform/render/ScreenText.h"
#include "platform/services/Services.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

// A screen element's box in canvas units on a window of that size.
struct Box {
    std::string name;
    Vec2 min, max;
    // The comparisons are strict, so boxes that just touch do not overlap: x ranges 0 to 10 and 10
    // to 20 fail on 10 < 10.
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    // The margin of 0.001 canvas units lets an element flush with the edge pass when rounding puts
    // it a hair outside.
    bool Inside(const CanvasRect& r) const {
        return min.x >= r.min.x - 1e-3f && min.y >= r.min.y - 1e-3f && max.x <= r.max.x + 1e-3f &&
               max.y <= r.max.y + 1e-3f;
    }
};

// An Image's size wins over a ScreenText's. With neither, the size stays zero and the box shrinks
// to a point at the element's position.
Box BoxOf(const Object& o, Vec2 window) {
    Vec2 size{0, 0};
    if (const Image* image = o.GetComponent<Image>())
        size = image->size;
    else if (const ScreenText* text = o.GetComponent<ScreenText>())
        size = text->size;
    const glm::mat3 m = ElementToCanvas(o.transform(), window);
    const Vec2 centre(m[2]);
    // The lengths of the first two columns are the scale along each axis: an element 100 wide
    // scaled by 0.5 gets a half width of 25. Rotation does not widen the box.
    const Vec2 half(0.5f * size.x * glm::length(Vec2(m[0])), 0.5f * size.y * glm::length(Vec2(m[1])));
    return Box{o.name(), centre - half, centre + half};
}

class ShippedShopTest : public test::SceneFixture {
  protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use shop_ without a
    // null check.
    void SetUp() override {
        SceneFixture::SetUp();
        Services::InstallInMemory();
        const LoadResult r = LoadSceneText(R"({"objects": [{"template": "LevelFlow"}]})", "level", scene(),
                                           AssetPaths::FromEnvironment());
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
        shop_ = scene().FindObjectOfType<UpgradeManager>(true);
        ASSERT_NE(shop_, nullptr) << "the level flow's start screen holds the shop";
    }
    // The insets are set through a free function and would outlast this fixture, so they are reset
    // before another test measures a screen.
    void TearDown() override { SetSafeAreaInsets({}); }
    // Callers need a reference, so a missing name is recorded as a failure and the root object
    // stands in, which lets the test go on and report the rest.
    Object& Named(const std::string& name) {
        Object* o = scene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : *scene().Find("LevelFlow");
    }
    UpgradeManager* shop_ = nullptr;
};

TEST_F(ShippedShopTest, TheFourSlotsAndTheStartScreenFitEveryWindowShapeWithoutCoveringEachOther) {
    const char* names[] = {"Power", "Rate", "Range", "Income"};
    ASSERT_EQ(shop_->upgrades.size(), 4u);
    std::vector<const Object*> controls;
    // The bars go into controls first and in slot order; the card check further down relies on
    // controls[i] being slot i's bar.
    for (int i = 0; i < 4; ++i) {
        const UpgradeClass& slot = shop_->upgrades[static_cast<std::size_t>(i)];
        EXPECT_EQ(slot.upgradeName, names[i]) << "power, rate, range, income by position";
        const Object& bar = slot.upgradeImage->object();
        const Button* buy = bar.GetComponent<Button>();
        ASSERT_NE(buy, nullptr) << "the bar is the buy control";
        EXPECT_EQ(buy->action, UpgradeManager::BuyAction(i));
        const Color bright = slot.sprites[0].color, grey = slot.sprites[1].color;
        // Vec3 drops alpha, so looks that differ in transparency alone fail. White against a 0.5
        // grey would be about 0.87 apart.
        EXPECT_GT(glm::length(Vec3(bright) - Vec3(grey)), 0.3f)
            << names[i] << ": the two looks differ clearly";
        controls.push_back(&bar);
    }
    // The rest of the start screen (the only active screen) and the bar above every screen.
    for (const char* name :
         {"Title", "Hint", "SoundToggle", "VibrationToggle", "StartButton", "LevelText", "CoinPanel"})
        controls.push_back(&Named(name));
    Step();
    struct Shape {
        const char* name;
        Vec2 window;
        SafeAreaInsets insets;
    };
    for (const Shape& shape : {Shape{"9:16", {1080, 1920}, {}}, Shape{"9:20", {1080, 2400}, {}},
                               Shape{"9:20 with a notch and a home bar", {1080, 2400}, {0, 0, 90, 60}},
                               Shape{"3:4", {1440, 1920}, {}}}) {
        SCOPED_TRACE(shape.name);
        // SafeCanvasRect is given just the window, so the insets must be in place before it is
        // called.
        SetSafeAreaInsets(shape.insets);
        const CanvasRect safe = SafeCanvasRect(shape.window);
        std::vector<Box> boxes;
        for (const Object* o : controls) boxes.push_back(BoxOf(*o, shape.window));
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(boxes[i].Inside(safe)) << boxes[i].name << " leaves the screen";
            // Starting at i + 1 compares each pair once and no box with itself: 11 controls make
            // 55 pairs.
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << boxes[i].name << " covers " << boxes[j].name;
        }
        // Each slot's name, level and price stay on their card.
        for (int i = 0; i < 4; ++i) {
            const Object* bar = controls[static_cast<std::size_t>(i)];
            const Box card = BoxOf(*bar, shape.window);
            for (const ScreenText* text : bar->GetComponentsInChildren<ScreenText>())
                EXPECT_TRUE(BoxOf(text->object(), shape.window).Inside(CanvasRect{card.min, card.max}))
                    << card.name << "/" << text->object().name();
        }
    }
}

// Coins of the track's pickups a runner kept in one lane takes (10 each at an income factor of 1),
// for each of the three lanes.
std::vector<int> LaneCoins(const std::string& level) {
    // A file that cannot be read or parsed throws nothing: the parse gives a discarded value, the
    // lanes stay at zero and the caller's check on the poorest lane fails.
    std::ifstream in(AssetPaths::FromEnvironment().root / "scenes" / (level + ".json"));
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    std::vector<int> lanes(3, 0);
    // A std::function, because the lambda has to call itself by name to walk nested objects and
    // arrays.
    std::function<void(const nlohmann::json&)> count = [&](const nlohmann::json& j) {
        // is_object comes first because value() throws on anything that is not an object.
        if (j.is_object() && j.value("template", "") == "Money") {
            const float x = j["transform"]["position"][0].get<float>();
            // Lane centres lie at -1.6, 0 and 1.6. The reach of 0.9 is more than half the spacing,
            // so a pickup at x = 0.75 counts for both the middle and the right lane.
            for (int lane = 0; lane < 3; ++lane)
                if (std::abs(x - 1.6f * static_cast<float>(lane - 1)) < 0.9f)
                    lanes[static_cast<std::size_t>(lane)] += 10;
        }
        if (j.is_structured())
            for (const auto& child : j) count(child);
    };
    count(scene);
    return lanes;
}

TEST_F(ShippedShopTest, ThePricesStartAtAboutOneLevelsCoinsAndGrow) {
    UpgradePrices prices;
    ASSERT_TRUE(ReadPlainRecord(shop_->defaultUpgradePrices.text, prices).ok);
    // Whatever lane the player keeps, the first level's pickups pay for the cheapest purchase; a
    // player who takes every pickup can afford any slot's first.
    const std::vector<int> lanes = LaneCoins("level1");
    const int poorest = *std::min_element(lanes.begin(), lanes.end());
    int firstLevel = 0;
    for (const int lane : lanes) firstLevel += lane;
    ASSERT_GT(poorest, 0);
    // A start value far above the expected prices, so that the first slot's price replaces it.
    int cheapest = 1 << 30;
    for (int slot = 0; slot < UpgradeManager::kSlots; ++slot) {
        const std::vector<int>& list = *prices.ForSlot(slot);
        SCOPED_TRACE(UpgradePrices::NameForSlot(slot));
        // This has to be fatal: the lines below read list[0] and list.back(), which an empty list
        // does not have.
        ASSERT_GE(list.size(), 8u) << "enough steps that the last price is not reached soon";
        cheapest = std::min(cheapest, list[0]);
        EXPECT_LE(list[0], firstLevel) << "the first level pays for a first purchase";
        // With lanes worth 60, 70 and 80 coins, for example, each slot's first price would have to
        // lie between 30 and 210, and the cheapest of the four at 60 or less.
        EXPECT_GE(list[0], poorest / 2) << "and it is worth saving for";
        for (std::size_t k = 1; k < list.size(); ++k) EXPECT_GT(list[k], list[k - 1]) << "entry " << k;
        EXPECT_GE(list.back(), 5 * list[0]) << "later purchases ask for several levels' coins";
    }
    EXPECT_LE(cheapest, poorest) << "the first level pays for one purchase in any lane";
}

}  // namespace
}  // namespace rs
