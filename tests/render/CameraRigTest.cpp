#include <gtest/gtest.h>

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
    VirtualCamera& Virtual(const std::string& name, Vec3 at, int priority) {
        auto& v = MakeWith<VirtualCamera>(name);
        v.transform().SetPosition(at);
        v.priority = priority;
        return v;
    }
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndTakenAtOnceFirst) {
    Camera& cam = MainCamera();
    Virtual("low", {0, 0, 0}, 5);
    VirtualCamera& high = Virtual("high", {0, 10, -5}, 11);
    Virtual("mid", {3, 0, 0}, 10);
    Step();
    EXPECT_EQ(scene().Module<CameraRig>().Live(), &high);
    EXPECT_FALSE(scene().Module<CameraRig>().IsBlending());
    EXPECT_NEAR(glm::distance(cam.transform().Position(), Vec3(0, 10, -5)), 0.0f, 1e-4f);
}

TEST_F(CameraRigTest, ChangeOfLiveCameraBlendsOverPointEightSeconds) {
    Camera& cam = MainCamera();
    VirtualCamera& a = Virtual("a", {0, 0, 0}, 11);
    VirtualCamera& b = Virtual("b", {10, 0, 0}, 0);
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
    StepSeconds(0.25);
    EXPECT_TRUE(rig.IsBlending());
    StepSeconds(0.2);
    EXPECT_FALSE(rig.IsBlending());
    EXPECT_NEAR(cam.transform().Position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(cam.transform().Forward(), Vec3(1, 0, 0)), 1.0f, 1e-3f);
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
    EXPECT_NEAR(glm::distance(cam.transform().Position(), Vec3(2, 5, 12)), 0.0f, 1e-4f);
    const Vec3 toRunner = glm::normalize(Vec3(0, -5, 8));
    EXPECT_NEAR(glm::dot(cam.transform().Forward(), toRunner), 1.0f, 1e-4f);
    // An inactive virtual camera is never live: none left, the camera stays.
    v.object().SetActive(false);
    Step();
    EXPECT_EQ(scene().Module<CameraRig>().Live(), nullptr);
    EXPECT_NEAR(cam.transform().Position().z, 12.0f, 1e-4f);
}

}  // namespace
}  // namespace rs
