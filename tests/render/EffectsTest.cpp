/*
 * Checks particles, trails and animation states by stepping a small scene and reading counts,
 * places and state times, without drawing anything. Each test sets an effect up, steps one frame
 * to wake it, then triggers it and lets time pass. Lifetimes are therefore tested by stepping to
 * either side of their end.
 */
#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

using EffectsTest = test::SceneFixture;

TEST_F(EffectsTest, ParticleBurstsCountAndLiveTheirLifetime) {
    auto& p = MakeWith<ParticleSystem>("hit");
    p.burstCount = 20;
    p.lifetime = 0.5f;
    Step();
    EXPECT_FALSE(p.IsPlaying());
    p.Play();
    EXPECT_EQ(p.AliveCount(), 20u);
    p.Play();
    EXPECT_EQ(p.AliveCount(), 40u);
    p.Play();  // the pool holds two bursts: the oldest are taken over
    EXPECT_EQ(p.AliveCount(), 40u);
    // 0.3 s is within the lifetime of 0.5 s; the further 0.25 s brings it to 0.55 s, past the end
    // of the last burst.
    StepSeconds(0.3);
    EXPECT_TRUE(p.IsPlaying());
    StepSeconds(0.25);  // every particle lives at most its lifetime
    EXPECT_EQ(p.AliveCount(), 0u);
    p.Play();
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
    // Deactivating the object ends its particles.
    p.Play();
    p.object().SetActive(false);
    EXPECT_EQ(p.AliveCount(), 0u);
}

TEST_F(EffectsTest, PlayAllPlaysTheWholeTreeAndPlayOnAwakeOnActivation) {
    Object& root = Make("explosion");
    auto& a = root.AddComponent<ParticleSystem>();
    Object& child = Make("sparks", &root.transform());
    auto& b = child.AddComponent<ParticleSystem>();
    b.burstCount = 5;
    Object& grandchild = Make("smoke", &child.transform());
    auto& c = grandchild.AddComponent<ParticleSystem>();
    c.burstCount = 3;
    c.playOnAwake = true;
    grandchild.SetActive(false);
    Step();
    ParticleSystem::PlayAll(root);
    // This system keeps the default burst of 20; the other two set their own sizes.
    EXPECT_EQ(a.AliveCount(), 20u);
    EXPECT_EQ(b.AliveCount(), 5u);
    EXPECT_EQ(c.AliveCount(), 3u);  // inactive systems are played too (they show once active)
    // Emptied first, so that the three particles seen after activation can only come from
    // playOnAwake.
    c.Stop();
    grandchild.SetActive(true);
    EXPECT_EQ(c.AliveCount(), 3u);
}

TEST_F(EffectsTest, TrailRecordsMovementExpiresAndClears) {
    auto& t = MakeWith<TrailRenderer>("bullet");
    t.time = 0.3f;
    Step();
    for (int i = 0; i < 10; ++i) {
        t.transform().SetPosition({0, 0, static_cast<float>(i)});
        Step();
    }
    EXPECT_GE(t.PointCount(), 10u);
    // Points are ordered from oldest to newest, so the last one is where the object was put last.
    EXPECT_NEAR(t.PointAt(t.PointCount() - 1).position.z, 9.0f, 1e-4f);
    t.Clear();
    EXPECT_EQ(t.PointCount(), 0u);
    Step(3);  // standing still adds one point only
    EXPECT_EQ(t.PointCount(), 1u);
    StepSeconds(0.4);
    EXPECT_EQ(t.PointCount(), 1u);  // the newest point is the object's place; older ones expired
    t.enabled = false;
    // Longer than the trail's 0.3 s, so what was recorded before switching off has run out.
    StepSeconds(0.4);
    EXPECT_EQ(t.PointCount(), 0u);
    for (int i = 0; i < 80; ++i) {  // a long flight stays within the fixed ring
        t.enabled = true;
        t.transform().SetPosition({0, 0, static_cast<float>(i)});
        Step();
    }
    EXPECT_LE(t.PointCount(), TrailRenderer::kMaxPoints);
}

TEST_F(EffectsTest, AnimatorPlaysKnownStatesAndKeepsFloats) {
    auto& a = MakeWith<Animator>("gun");
    a.states = {"Idle", "ShootAnimation"};
    a.speedParameter = "FireRate";
    Step();
    a.Play("ShootAnimation");
    a.SetFloat("FireRate", 2.0f);
    EXPECT_EQ(a.CurrentState(), "ShootAnimation");
    EXPECT_FLOAT_EQ(a.GetFloat("FireRate"), 2.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Unset"), 0.0f);
    StepSeconds(0.5);
    // The float named by speedParameter scales the state's clock: 0.5 s at a rate of 2 gives 1.0.
    EXPECT_NEAR(a.StateTime(), 1.0f, 0.05f);
    a.Play("Dance");
    // An unknown name leaves the current state playing and is only logged.
    EXPECT_EQ(a.CurrentState(), "ShootAnimation");
    EXPECT_TRUE(LogHas("no state 'Dance'"));
}

}  // namespace
}  // namespace rs
