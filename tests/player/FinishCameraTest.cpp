// The shipped finish sequence as the player sees it: from the run view to the high finish view
// over the finale and the win screen, the camera never enters an arch, nothing close up fills the
// screen, and the runner stays in frame, never wholly hidden (passing under the finish banner, the
// high view loses the runner's head or feet behind it for a moment, never all of the runner).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/MemoryTuningConfig.h"
#include "platform/services/Services.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

struct Box {
    std::string name;
    Vec3 lo, hi;
};

// The world boxes of every box mesh under the objects tagged "Finish" and "HardFinish".
std::vector<Box> ArchBoxes(Scene& scene) {
    std::vector<Box> boxes;
    for (const auto& o : scene.Objects()) {
        if (!o->CompareTag("Finish") && !o->CompareTag("HardFinish")) continue;
        for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>()) {
            if (r->mesh != Meshes::Box) continue;
            const Mat4& m = r->transform().LocalToWorld();
            Vec3 lo(1e9f), hi(-1e9f);
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
                const Vec3 w(m * Vec4(corner, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            boxes.push_back({o->name() + "/" + r->object().name(), lo, hi});
        }
    }
    return boxes;
}

// Whether the segment from a to b passes through the box (slab test).
bool Crosses(const Vec3& a, const Vec3& b, const Box& box) {
    float t0 = 0, t1 = 1;
    const Vec3 d = b - a;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-7f) {
            if (a[k] < box.lo[k] || a[k] > box.hi[k]) return false;
            continue;
        }
        float ta = (box.lo[k] - a[k]) / d[k], tb = (box.hi[k] - a[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// Whether the point lies inside the box.
bool Inside(const Vec3& p, const Box& box) {
    return glm::all(glm::greaterThanEqual(p, box.lo)) && glm::all(glm::lessThanEqual(p, box.hi));
}

TEST(FinishCameraTest, TheFinishViewNeverEntersTheArchesAndKeepsTheRunnerInFrame) {
    struct Case {
        float lane, speed;
        Vec2 window;
    };
    std::vector<Case> cases;
    for (const float lane : {-2.2f, -1.6f, 0.0f, 1.6f, 2.2f})
        for (const float speed : {4.0f, 8.0f})
            for (const Vec2 window : {Vec2(1080, 1920), Vec2(1080, 2400), Vec2(1440, 1920)})
                cases.push_back({lane, speed, window});
    for (const Case& c : cases) {
        SCOPED_TRACE("lane " + std::to_string(c.lane) + ", speed " + std::to_string(c.speed) + ", window " +
                     std::to_string(int(c.window.x)) + " x " + std::to_string(int(c.window.y)));
        auto tuning = std::make_unique<MemoryTuningConfig>();
        tuning->Set("Speed", c.speed);
        Services::Install(nullptr, std::move(tuning), nullptr, nullptr);
        Services::Prefs().SetInt("LevelPref", 1);
        Time::Reset();
        Input::Reset();
        Input::SetScreenSize(c.window);
        Engine engine;
        ASSERT_GT(FillSceneList(engine, AssetPaths::FromEnvironment()), 1);
        ASSERT_TRUE(engine.LoadSceneNow(1));
        engine.Frame(Time::kHeadlessFrame);
        ASSERT_NE(test::TheManagerOrNull(), nullptr);
        ASSERT_NE(test::TheLevel().runner.get(), nullptr);
        const std::vector<Box> boxes = ArchBoxes(*engine.ActiveScene());
        ASSERT_GE(boxes.size(), 5u) << "a banner and posts, an arch and its posts";
        // Twelve metres before the finish line, in the lane, with the run view settled.
        float finishZ = 0;
        for (const auto& o : engine.ActiveScene()->Objects())
            if (o->CompareTag("Finish")) finishZ = o->transform().Position().z;
        ASSERT_GT(finishZ, 12.0f);
        Transform& runner = test::TheLevel().runner->transform();
        runner.SetPosition({c.lane, 0, finishZ - 12.0f});
        test::TheManagerOrNull()->StartGame();
        int frames = 0, after = -1;
        for (; frames < 60 * 30 && (after < 0 || frames < after); ++frames) {
            engine.Frame(Time::kHeadlessFrame);
            if (after < 0 && test::TheLevel().Phase() == GamePhase::Won) after = frames + 150;
            const Camera* cam = Camera::Main();
            ASSERT_NE(cam, nullptr);
            const Vec3 eye = cam->transform().Position();
            const Vec3 feet = runner.Position();
            int seen = 0;
            for (const float height : {0.3f, 0.95f, 1.7f}) {
                bool hidden = false;
                for (const Box& box : boxes) hidden = hidden || Crosses(eye, feet + Vec3(0, height, 0), box);
                seen += !hidden;
            }
            ASSERT_GT(seen, 0) << "frame " << frames << ": the runner is wholly hidden behind an arch from "
                               << eye.x << ", " << eye.y << ", " << eye.z;
            for (const Box& box : boxes)
                ASSERT_FALSE(Inside(eye, box)) << "frame " << frames << ": the camera is inside " << box.name;
            // Nothing close up fills the middle of the screen either.
            const Vec3 ahead = eye + cam->transform().Forward() * 4.0f;
            for (const Box& box : boxes)
                ASSERT_FALSE(Crosses(eye, ahead, box))
                    << "frame " << frames << ": " << box.name << " fills the screen from " << eye.x << ", "
                    << eye.y << ", " << eye.z;
            const Vec3 v = cam->WorldToViewportPoint(feet + Vec3(0, 0.95f, 0));
            ASSERT_GT(v.z, 0.0f) << "frame " << frames;
            ASSERT_TRUE(v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f)
                << "frame " << frames << ": the runner is at " << v.x << ", " << v.y << " of the screen";
        }
        EXPECT_GE(after, 0) << "the level was not won";
    }
}

}  // namespace
}  // namespace rs
