// The gun's own power, as the player reads it from the run camera at 540 x 960: one number over
// each cylinder, digits at least 14 px tall, six of them apart with room for "12.5" (neighbours
// stand on two heights, so each has the room of two cylinders).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/weapon/ShootingScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Text3D.h"
#include "support/ShippedLevel.h"
#include "support/TheLevel.h"

namespace rs {
namespace {

// Of a line of the game's font (DejaVu Sans Bold): the digits' height and the width of "12.5".
constexpr float kDigits = 0.62f;
constexpr float kTwelvePointFive = 2.15f;

TEST(CylinderLabelsTest, SixCylinderNumbersReadFromTheRunCamera) {
    test::ShippedLevel level;
    ASSERT_TRUE(level.Open(1));
    Input::SetScreenSize({540, 960});
    test::TheManager().StartGame();
    Input::SetDevelopmentKeys(true);
    ShootingScript& gun = *test::TheLevel().gun;
    for (int i = 0; i < 10 && gun.cylinders.loaded.size() < 6; ++i) {
        Input::FeedKey('G');
        level.Step(2);
    }
    Input::SetDevelopmentKeys(false);
    level.StepSeconds(1.5);  // the run camera has blended in, the cylinders have settled
    ASSERT_EQ(gun.cylinders.loaded.size(), 6u);
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    struct Shown {
        float x, y, height;
    };
    std::vector<Shown> shown;
    for (const Text3D* label : gun.tip.cylinderLabels) {
        ASSERT_TRUE(label && label->enabled);
        const Transform& t = label->transform();
        const float line = label->fontSize * t.LossyScale().y;
        const Vec3 top = camera->WorldToScreenPoint(t.Position() + 0.5f * line * camera->transform().Up());
        const Vec3 bottom = camera->WorldToScreenPoint(t.Position() - 0.5f * line * camera->transform().Up());
        shown.push_back({0.5f * (top.x + bottom.x), 0.5f * (top.y + bottom.y), top.y - bottom.y});
    }
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.x < b.x; });
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(kDigits * shown[i].height, 14.0f) << "label " << i << " from the left";
        // Two "12.5" side by side: far enough apart across, or on lines of their own.
        for (std::size_t j = 0; j < i; ++j) {
            const bool apartAcross = shown[i].x - shown[j].x >= kTwelvePointFive * shown[i].height;
            const bool apartUp = std::abs(shown[i].y - shown[j].y) >= shown[i].height;
            EXPECT_TRUE(apartAcross || apartUp) << "labels " << j << " and " << i << " from the left overlap";
        }
    }
}

}  // namespace
}  // namespace rs
