#include <gtest/gtest.h>

#include "platform/render/Button.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlyphSource.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenAnchor.h"
#include "platform/render/ScreenLayout.h"
#include "platform/render/ScreenText.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

class ScreenTest : public test::SceneFixture {
  protected:
    Transform& MakeCanvas(const std::string& name = "canvas", int sortOrder = 0) {
        auto& c = MakeWith<Canvas>(name);
        c.sortOrder = sortOrder;
        return c.transform();
    }
    Button& MakeButton(Transform& parent, const std::string& action, Vec2 at, Vec2 size, int* presses) {
        Object& o = Make(action, &parent);
        o.transform().SetLocalPosition({at.x, at.y, 0});
        o.AddComponent<Image>().size = size;
        auto& b = o.AddComponent<Button>();
        b.action = action;
        b.onClick = [presses] { ++*presses; };
        return b;
    }
    void TearDown() override {
        SetSafeAreaInsets({});
        test::SceneFixture::TearDown();
    }
    // Clicks at a canvas point (reference units from the centre) on the 1080 x 1920 test screen.
    void ClickAt(Vec2 point) {
        const Vec2 v = CanvasPointToViewport(point, Input::ScreenSize());
        PressAt(v.x, v.y);
        Step();
        Release();
        Step();
    }
};

TEST_F(ScreenTest, WorldToCanvasPointMapsTheViewThroughTheMainCamera) {
    Object& camObj = Make("Main Camera");
    camObj.SetTag("MainCamera");
    auto& cam = camObj.AddComponent<Camera>();
    cam.fieldOfView = 90;
    Step();
    const float d = 10;
    struct Case {
        Vec3 world;
        Vec2 canvas;
    } cases[] = {
        {{0, 0, d}, {0, 0}},
        {{0, d, d}, {0, 960}},  // top edge at 45 degrees up
        {{0, -d * 0.5f, d}, {0, -480}},
        {{d * 1080.0f / 1920.0f, 0, d}, {540, 0}},  // right edge
    };
    for (const auto& c : cases) {
        const Vec2 p = cam.WorldToCanvasPoint(c.world);
        EXPECT_NEAR(p.x, c.canvas.x, 0.5f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(p.y, c.canvas.y, 0.5f) << c.world.x << "," << c.world.y;
    }
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, d}).x, 540.0f, 0.5f);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, d}).z, d, 1e-4f);
    EXPECT_LT(cam.WorldToViewportPoint({0, 0, -d}).z, 0.0f);  // behind
    // A wider window shows more reference units across, the same height.
    Input::SetScreenSize({1920, 1920});
    EXPECT_NEAR(cam.WorldToCanvasPoint({0, d, d}).y, 960.0f, 0.5f);
    EXPECT_NEAR(CanvasExtent({1920, 1920}).x, 1920.0f, 0.01f);
}

TEST_F(ScreenTest, ButtonsArePressedByActionAndByAClickOnTheTopmost) {
    int start = 0, buy = 0, overlay = 0;
    Transform& canvas = MakeCanvas();
    MakeButton(canvas, "start", {0, -600}, {400, 200}, &start);
    Button& buyButton = MakeButton(canvas, "buy:0", {300, 0}, {200, 200}, &buy);
    Transform& popup = MakeCanvas("popup", 5);
    MakeButton(popup, "next", {0, 0}, {500, 300}, &overlay);
    Step();

    Button* found = Button::FindByAction(scene(), "buy:0");
    ASSERT_EQ(found, &buyButton);
    found->Press();
    EXPECT_EQ(buy, 1);
    EXPECT_EQ(Button::FindByAction(scene(), "nothing"), nullptr);
    EXPECT_TRUE(LogHas("no active button has the action 'nothing'"));

    ClickAt({0, -650});  // inside start
    EXPECT_EQ(start, 1);
    ClickAt({0, -800});  // below it
    EXPECT_EQ(start, 1);
    ClickAt({220, 0});  // the popup canvas lies above the buy button here
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(buy, 1);
    ClickAt({380, 0});  // only the buy button
    EXPECT_EQ(buy, 2);
    // A press that leaves the button before release is no click; a hidden button is not hit.
    PressAt(CanvasPointToViewport({0, -600}, Input::ScreenSize()).x,
            CanvasPointToViewport({0, -600}, Input::ScreenSize()).y);
    Step();
    MoveTo(0.5f, 0.5f);
    Step();
    Release();
    Step();
    EXPECT_EQ(start, 1);
    popup.object().SetActive(false);
    ClickAt({220, 0});
    EXPECT_EQ(buy, 3);
    EXPECT_EQ(Button::FindByAction(scene(), "next"), nullptr);
}

TEST_F(ScreenTest, ReparentingKeepsTheScreenPosition) {
    Transform& canvas = MakeCanvas();
    Object& panel = Make("panel", &canvas);
    panel.transform().SetLocalPosition({100, 200, 0});
    panel.transform().SetLocalScale({2, 2, 1});
    Object& popup = Make("popup");
    popup.transform().SetPosition({300, -400, 0});  // a canvas point, standing outside any canvas
    Step();
    SetParentKeepingScreenPosition(popup.transform(), panel.transform());
    EXPECT_EQ(popup.transform().Parent(), &panel.transform());
    EXPECT_NEAR(popup.transform().LocalPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(popup.transform().LocalPosition().y, -300.0f, 1e-3f);
    EXPECT_NEAR(CanvasPosition(popup.transform()).x, 300.0f, 1e-3f);
    SetParentKeepingScreenPosition(popup.transform(), canvas);
    EXPECT_NEAR(popup.transform().LocalPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(popup.transform().LocalPosition().y, -400.0f, 1e-3f);
    // Under a canvas shrunk to nothing the point is kept as is, without a division by zero.
    canvas.SetLocalScale({0, 0, 0});
    SetParentKeepingScreenPosition(popup.transform(), canvas);
    EXPECT_TRUE(std::isfinite(popup.transform().LocalPosition().x));
}

// Every glyph is 0.6 line heights wide and a line height tall.
class EvenGlyphs : public GlyphSource {
  public:
    bool Glyph(unsigned char, GlyphQuad& g) const override {
        g = GlyphQuad{0, 0, 0.6f, 1, 0, 0, 1, 1, 0.6f, true};
        return true;
    }
    float CapHeight() const override { return 0.7f; }
};

TEST_F(ScreenTest, AnAnchoredElementKeepsItsPlaceFromItsCornerOnEveryWindowShape) {
    // Laid out on the reference screen: a coin box 60 units in from the top-right corner.
    Transform& canvas = MakeCanvas();
    Object& box = Make("coins", &canvas);
    box.transform().SetLocalPosition({540 - 60 - 150, 960 - 60 - 48, 0});
    box.AddComponent<ScreenAnchor>().anchor = {1, 1};
    Object& title = Make("title", &canvas);  // no anchor: stays put from the centre
    title.transform().SetLocalPosition({0, 300, 0});
    int presses = 0;
    Button& start = MakeButton(canvas, "start", {0, -800}, {400, 160}, &presses);
    start.object().AddComponent<ScreenAnchor>().anchor = {0.5f, 0};
    Step();
    struct Case {
        const char* shape;
        Vec2 window;
        SafeAreaInsets insets;
    } cases[] = {
        {"9:16", {1080, 1920}, {}},
        {"9:20", {1080, 2400}, {}},
        {"9:20 small", {432, 960}, {}},
        {"3:4", {1440, 1920}, {}},
        {"9:20 with a notch and a home bar", {1080, 2400}, {0, 0, 90, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Input::SetScreenSize(c.window);
        SetSafeAreaInsets(c.insets);
        const float k = CanvasScale(c.window);
        // In window pixels, from the corner of the safe area.
        const Vec2 corner = c.window * 0.5f + CanvasPosition(box.transform()) * k;
        EXPECT_NEAR(c.window.x - corner.x, (60 + 150) * k, 0.01f);
        EXPECT_NEAR(c.window.y - c.insets.top - corner.y, (60 + 48) * k, 0.01f);
        EXPECT_NEAR(CanvasPosition(title.transform()).y, 300.0f, 1e-3f);
        const Vec2 button = CanvasPosition(start.transform());
        EXPECT_NEAR(button.y - SafeCanvasRect(c.window).min.y, 160.0f, 1e-3f);
        // A click lands where the button is drawn.
        const int before = presses;
        ClickAt(button + Vec2(150, 0));
        EXPECT_EQ(presses, before + 1);
    }
}

TEST_F(ScreenTest, ALongTextShrinksToItsBoxAndAShortOneKeepsItsSize) {
    Transform& canvas = MakeCanvas();
    auto& coins = MakeWith<ScreenText>("coins", &canvas);
    coins.fontSize = 66;
    coins.size = {200, 90};
    coins.align = 0;
    coins.transform().SetLocalPosition({300, 0, 0});
    Step();
    const EvenGlyphs glyphs;
    struct Case {
        const char* text;
        bool shrink;
        float font;
    } cases[] = {
        {"12", true, 66},
        {"1234567", true, 200 / (7 * 0.6f)},
        {"1234567", false, 66},
    };
    for (const Case& c : cases) {
        coins.SetText(c.text);
        coins.shrinkToFit = c.shrink;
        EXPECT_NEAR(coins.FittedFontSize(glyphs), c.font, 1e-3f) << c.text;
    }
    // As drawn: every glyph of the shrunk balance stays inside its box.
    coins.SetText("1234567");
    coins.shrinkToFit = true;
    DrawList list;
    list.Build(scene(), {1080, 1920}, &glyphs);
    ASSERT_FALSE(list.screenSprites.empty());
    for (const SpriteVertex& v : list.screenSprites) {
        EXPECT_GE(v.position.x, 540 + 300 - 100 - 0.01f);
        EXPECT_LE(v.position.x, 540 + 300 + 100 + 0.01f);
    }
}

}  // namespace
}  // namespace rs
