#include <gtest/gtest.h>

#include "platform/render/Button.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenLayout.h"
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

}  // namespace
}  // namespace rs
