// The shipped start view and its blend into the run view, as the player sees them on every window
// shape: on the start screen the whole runner stands between the title at the top and the shop and
// start control at the bottom; once the level starts, the camera rises behind the runner to the run
// view with the runner in frame all the way and never dips to the track.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/flow/GameManager.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenLayout.h"
#include "platform/render/ScreenText.h"
#include "platform/services/Services.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

// The viewport heights of an element's box (an Image's, else a ScreenText's), bottom and top.
bool ViewportSpan(const Object& o, Vec2 window, float& bottom, float& top) {
    Vec2 size;
    if (const Image* img = o.GetComponent<Image>())
        size = img->size;
    else if (const ScreenText* t = o.GetComponent<ScreenText>(); t && !t->text.empty())
        size = t->size;
    else
        return false;
    const glm::mat3 m = ElementToCanvas(o.transform(), window);
    bottom = 1e9f, top = -1e9f;
    for (const Vec2 corner : {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f)}) {
        const Vec3 p = m * Vec3(corner * size, 1.0f);
        const float y = CanvasPointToViewport({p.x, p.y}, window).y;
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    return true;
}

TEST(StartViewTest, TheRunnerStandsClearOfTheStartScreenAndStaysInFrameIntoTheRunView) {
    for (const Vec2 window : {Vec2(1080, 1920), Vec2(1080, 2400), Vec2(1440, 1920)}) {
        SCOPED_TRACE("window " + std::to_string(int(window.x)) + " x " + std::to_string(int(window.y)));
        Services::InstallInMemory();
        Services::Prefs().SetInt("LevelPref", 1);
        Time::Reset();
        Input::Reset();
        Input::SetScreenSize(window);
        Engine engine;
        ASSERT_GT(FillSceneList(engine, AssetPaths::FromEnvironment()), 1);
        ASSERT_TRUE(engine.LoadSceneNow(1));
        for (int i = 0; i < 30; ++i) engine.Frame(Time::kHeadlessFrame);
        GameManager& gm = test::TheManager();
        const Transform& runner = test::TheLevel().runner->transform();
        const Camera* cam = Camera::Main();
        ASSERT_NE(cam, nullptr);

        // What the start screen shows above and below the middle of the screen.
        float highestBelow = 0, lowestAbove = 1;
        for (Image* img : gm.startCanvas->GetComponentsInChildren<Image>()) {
            float bottom = 0, top = 0;
            if (!img->object().ActiveInHierarchy() || !ViewportSpan(img->object(), window, bottom, top))
                continue;
            if (top < 0.5f) highestBelow = std::max(highestBelow, top);
            if (bottom > 0.5f) lowestAbove = std::min(lowestAbove, bottom);
        }
        for (ScreenText* t : gm.startCanvas->GetComponentsInChildren<ScreenText>()) {
            float bottom = 0, top = 0;
            if (!t->object().ActiveInHierarchy() || !ViewportSpan(t->object(), window, bottom, top)) continue;
            if (bottom > 0.5f) lowestAbove = std::min(lowestAbove, bottom);
        }
        const float feet = cam->WorldToViewportPoint(runner.Position()).y;
        const float head = cam->WorldToViewportPoint(runner.Position() + Vec3(0, 1.9f, 0)).y;
        EXPECT_GT(feet, highestBelow) << "the runner's feet are behind the shop or the start control";
        EXPECT_LT(head, lowestAbove) << "the runner's head is behind the title";

        gm.StartGame();
        const CameraRig& rig = *engine.ActiveScene()->FindModule<CameraRig>();
        bool blended = false;
        for (int i = 0; i < 90; ++i) {
            engine.Frame(Time::kHeadlessFrame);
            blended = blended || rig.IsBlending();
            const Vec3 eye = cam->transform().Position();
            ASSERT_GT(eye.y, 1.0f) << "frame " << i << ": the camera dips to the track";
            ASSERT_LT(eye.z, runner.Position().z - 2.0f)
                << "frame " << i << ": the camera reaches the runner";
            for (const float height : {0.1f, 1.8f}) {
                const Vec3 v = cam->WorldToViewportPoint(runner.Position() + Vec3(0, height, 0));
                ASSERT_TRUE(v.z > 0 && v.x > 0.1f && v.x < 0.9f && v.y > 0.05f && v.y < 0.95f)
                    << "frame " << i << ": the runner's point at height " << height << " is at " << v.x
                    << ", " << v.y;
            }
        }
        EXPECT_TRUE(blended) << "the run view is blended to, not cut to";
        EXPECT_FALSE(rig.IsBlending());
    }
}

}  // namespace
}  // namespace rs
