/*
 * Builds virtual cameras in a test scene, steps the scene, and reads back where the main camera
 * ended up. Tests write priorities, follow targets and offsets on the virtual cameras, and the rig
 * turns them into a position and direction for the main camera during the step. A change therefore
 * has to be followed by a step before it is checked. The rig itself is asked which camera is live,
 * whether a blend is running and how far a shake has pushed the view.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/VirtualCamera.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

class CameraRigTest : public test::SceneFixture {
  protected:
    Camera& MainCamera() {
        Object& o = Make("Main Camera");
        o.SetTag("MainCamera");
        return o.AddComponent<Camera>();
    }
    // The position matters for cameras that stand still; with follow set, the target plus
    // followOffset decides the place instead.
    VirtualCamera& Virtual(const std::string& name, Vec3 at, int priority) {
        auto& v = MakeWith<VirtualCamera>(name);
        v.transform().SetPosition(at);
        v.priority = priority;
        return v;
    }
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndTakenAtOnceFirst) {
    Camera& cam = MainCamera();
    // The winner is made second of three, so picking the first or the last one made would fail as
    // well as ignoring priority.
    Virtual("low", {0, 0, 0}, 5);
    VirtualCamera& high = Virtual("high", {0, 10, -5}, 11);
    Virtual("mid", {3, 0, 0}, 10);
    Step();
    EXPECT_EQ(scene().Module<CameraRig>().Live(), &high);
    EXPECT_FALSE(scene().Module<CameraRig>().IsBlending());
    EXPECT_NEAR(glm::distance(cam.transform().Position(), Vec3(0, 10, -5)), 0.0f, 1e-4f);
}

TEST_F(CameraRigTest, AShakeJoltsTheCameraAboutItsPlaceAndFadesToExactlyThere) {
    Camera& cam = MainCamera();
    Virtual("live", {0, 5, -8}, 11);
    Step();
    CameraRig& rig = scene().Module<CameraRig>();
    rig.Shake(0.3f, 0.4f);
    float furthest = 0;
    // A single frame may catch the jolt near zero, so the largest offset over several steps is
    // kept for the check that it shows.
    for (int i = 0; i < 12; ++i) {
        Step();
        const float off = glm::distance(cam.transform().Position(), Vec3(0, 5, -8));
        furthest = std::max(furthest, off);
        EXPECT_LE(off, 0.3f + 1e-4f);
        EXPECT_NEAR(off, glm::length(rig.ShakeOffset()), 1e-4f);
    }
    EXPECT_GT(furthest, 0.1f) << "a jolt that shows";
    rig.Shake(0.05f, 1.0f);  // weaker than what is left of the first: ignored
    // Had the second shake of 1.0 s replaced the first, it would still be running after these 0.3
    // s and the exact comparisons below would fail.
    StepSeconds(0.3);
    EXPECT_EQ(cam.transform().Position(), Vec3(0, 5, -8)) << "back exactly where the rig puts it";
    EXPECT_EQ(rig.ShakeOffset(), Vec3(0.0f));
}

TEST_F(CameraRigTest, ChangeOfLiveCameraBlendsOverPointEightSeconds) {
    Camera& cam = MainCamera();
    VirtualCamera& a = Virtual("a", {0, 0, 0}, 11);
    VirtualCamera& b = Virtual("b", {10, 0, 0}, 0);
    // Turned to face +X, so the final Forward() check shows that the blend carries rotation as
    // well as position.
    b.transform().SetEulerAngles({0, 90, 0});
    Step();
    a.priority = 0;
    b.priority = 11;
    CameraRig& rig = scene().Module<CameraRig>();
    StepSeconds(0.4);
    EXPECT_EQ(rig.Live(), &b);
    EXPECT_TRUE(rig.IsBlending());
    const float x = cam.transform().Position().x;
    EXPECT_GT(x, 3.0f);  // smooth ease: halfway in time is halfway in place
    EXPECT_LT(x, 7.0f);
    // 0.4 + 0.25 = 0.65 s is still inside the 0.8 s blend; the next 0.2 s makes 0.85 s and ends
    // it.
    StepSeconds(0.25);
    EXPECT_TRUE(rig.IsBlending());
    StepSeconds(0.2);
    EXPECT_FALSE(rig.IsBlending());
    EXPECT_NEAR(cam.transform().Position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(cam.transform().Forward(), Vec3(1, 0, 0)), 1.0f, 1e-3f);
}

TEST_F(CameraRigTest, ABlendBetweenTwoFollowingCamerasKeepsUpWithTheTarget) {
    // A runner at 10 m/s; the blend goes from 8 m behind to 4 m behind it. Held at the start of
    // the blend, the camera would fall 8 m further back in 0.8 s.
    Camera& cam = MainCamera();
    Object& runner = Make("runner");
    VirtualCamera& far = Virtual("far", {0, 0, 0}, 11);
    VirtualCamera& near = Virtual("near", {0, 0, 0}, 0);
    far.follow = near.follow = &runner.transform();
    far.followOffset = {0, 5, -8};
    near.followOffset = {0, 2, -4};
    Step();
    far.priority = 0;
    near.priority = 11;
    // Distances behind the runner are negative: the blend starts at far's -8 and may only rise
    // towards near's -4.
    float last = -8;
    for (int frame = 0; frame < 60; ++frame) {
        // The runner moves before the step, so the rig has to place the camera by this frame's
        // target position.
        runner.transform().TranslateLocal({0, 0, 10 * dt()});
        Step();
        const float behind = cam.transform().Position().z - runner.transform().Position().z;
        EXPECT_GE(behind, last - 1e-3f) << "frame " << frame << ": falls back";
        EXPECT_LE(behind, -4.0f + 1e-3f) << "frame " << frame << ": overshoots";
        last = behind;
    }
    EXPECT_NEAR(last, -4.0f, 1e-3f);
    // A switch in the middle of a blend starts from where the camera is, and keeps up as well.
    near.priority = 0;
    far.priority = 11;
    StepSeconds(0.3);
    near.priority = 11;
    far.priority = 0;
    runner.transform().TranslateLocal({0, 0, 10 * dt()});
    Step();
    const float at = cam.transform().Position().z - runner.transform().Position().z;
    // One frame after the switch the camera must still be between both places: below -4.5 it has
    // not snapped to near, above -8 it has not jumped to far's place.
    EXPECT_LT(at, -4.5f);
    EXPECT_GT(at, -8.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(cam.transform().Position().z - runner.transform().Position().z, -4.0f, 1e-3f);
}

TEST_F(CameraRigTest, FollowAndLookAtPlaceTheCamera) {
    Camera& cam = MainCamera();
    Object& runner = Make("runner");
    runner.transform().SetPosition({2, 0, 20});
    VirtualCamera& v = Virtual("run", {0, 0, 0}, 11);
    v.follow = &runner.transform();
    v.lookAt = &runner.transform();
    v.followOffset = {0, 5, -8};
    Step();
    // Target (2, 0, 20) plus offset (0, 5, -8) gives (2, 5, 12).
    EXPECT_NEAR(glm::distance(cam.transform().Position(), Vec3(2, 5, 12)), 0.0f, 1e-4f);
    const Vec3 toRunner = glm::normalize(Vec3(0, -5, 8));
    EXPECT_NEAR(glm::dot(cam.transform().Forward(), toRunner), 1.0f, 1e-4f);
    // A look-at offset aims at a point beside the target, in world axes.
    v.lookAtOffset = {0, 1, 4};
    Step();
    // The aim point is (2, 0, 20) + (0, 1, 4) = (2, 1, 24), which lies (0, -4, 12) from the
    // camera.
    EXPECT_NEAR(glm::dot(cam.transform().Forward(), glm::normalize(Vec3(0, -4, 12))), 1.0f, 1e-4f);
    // An inactive virtual camera is never live: none left, the camera stays.
    v.object().SetActive(false);
    Step();
    EXPECT_EQ(scene().Module<CameraRig>().Live(), nullptr);
    EXPECT_NEAR(cam.transform().Position().z, 12.0f, 1e-4f);
}

}  // namespace
}  // namespace rs
