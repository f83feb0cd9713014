#include <vector>

#include "tween/TweenFixture.h"

namespace rs {
namespace {

using test::Near;

class TweenLifecycleTest : public test::TweenFixture {
  protected:
    // A float tween on `value` owned by `owner`, recording its callbacks.
    TweenHandle FloatTween(float& value, Object* owner, float to, float duration = kDuration) {
        // The address of `value` is the key that Complete(&x) and Kill(&x) look up, and the
        // lambdas hold it by reference, so the float must stay in place for as long as the tween
        // runs.
        return Tweens::Float(
                   &value, owner, [&value] { return value; }, [&value](float v) { value = v; }, to, duration)
            .OnUpdate([this, &value] { updates.push_back(value); })
            .OnComplete([this] { ++completions; });
    }
    // Entries are read back from the variable, so they show what the setter had written by the
    // time the callback ran.
    std::vector<float> updates;
    int completions = 0;
};

TEST_F(TweenLifecycleTest, DelayedTweenReadsItsStartValueWhenItStarts) {
    Object& o = Make("o");
    o.transform().SetLocalScale(Vec3(1));
    float x = 0;
    FloatTween(x, &o, 10, kDuration).SetDelay(0.2f);
    Tweens::Scale(o.transform(), 3.0f, kDuration).SetDelay(0.2f);
    StepSeconds(0.1);
    EXPECT_EQ(x, 0) << "nothing is written during the delay";
    EXPECT_TRUE(updates.empty());
    x = 6;  // changed while the tween waits
    o.transform().SetLocalScale(Vec3(2));
    StepSeconds(0.1 + 0.15);  // the delay, then half the duration
    // The float has 4 left to go, from 6 to 10, and the scale 1, from 2 to 3. Had the start been
    // read at creation, the float would be at 10 * kMid here.
    EXPECT_NEAR(x, 6 + 4 * kMid, 1e-2f) << "interpolates from the value at the start";
    EXPECT_TRUE(Near(o.transform().LocalScale(), Vec3(2 + kMid), 1e-2f));
    StepSeconds(0.15);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenLifecycleTest, CompleteLandsOnTheEndFiringUpdateThenCompletionOnce) {
    Object& o = Make("o");
    float x = 0;
    TweenHandle h = FloatTween(x, &o, 8);
    Step(3);
    // Drops the values of the three ordinary steps, so that the list below holds only what
    // Complete itself reports.
    updates.clear();
    EXPECT_EQ(Tweens::Complete(&x), 1);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(updates, std::vector<float>{8}) << "the per-step callback sees the end value";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    // "Complete, then kill": nothing is left to kill, and nothing fires again.
    EXPECT_EQ(Tweens::Kill(&x), 0);
    h.Complete();
    h.Kill(true);
    // A full duration of frames would expose a record left behind that still writes or fires.
    Step(kFrames);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(Running(), 0);
}

TEST_F(TweenLifecycleTest, CompleteWithoutCallbacksAndKillWithoutCompleting) {
    Object& o = Make("o");
    // All four share one owner but have different addresses, so each call below reaches one tween
    // and leaves its neighbours alone.
    float quiet = 0, killed = 0, killedDone = 0, waiting = 5;
    FloatTween(quiet, &o, 4);
    FloatTween(killed, &o, 4);
    FloatTween(killedDone, &o, 4);
    FloatTween(waiting, &o, 1).SetDelay(1.0f);
    // Nine frames are half of the duration, which puts the running tweens at 4 * kMid, while
    // `waiting` is still far inside its one second delay.
    Step(9);
    updates.clear();
    // Passing false holds back both callbacks. The single update and single completion checked
    // below must therefore come from `killedDone`.
    EXPECT_EQ(Tweens::Complete(&quiet, false), 1);
    EXPECT_EQ(quiet, 4);
    EXPECT_EQ(Tweens::Kill(&killed), 1);
    EXPECT_NEAR(killed, 4 * kMid, 1e-2f) << "a kill leaves the value where it was";
    const float left = killed;
    EXPECT_EQ(Tweens::Kill(&killedDone, true), 1);
    EXPECT_EQ(killedDone, 4);
    EXPECT_EQ(updates, std::vector<float>{4}) << "only the kill that completes fires callbacks";
    EXPECT_EQ(completions, 1);
    // A tween still in its delay completes from the value it has now.
    EXPECT_EQ(Tweens::Complete(&waiting), 1);
    EXPECT_EQ(waiting, 1);
    Step(kFrames);
    EXPECT_EQ(killed, left);
    EXPECT_EQ(Running(), 0);
}

TEST_F(TweenLifecycleTest, CompletingTheTweensOfATransformFinishesEveryKindOnIt) {
    Object& o = Make("o");
    Object& other = Make("other");
    Transform& t = o.transform();
    int done = 0;
    Tweens::LocalMove(t, {1, 2, 3}, 1.0f).OnComplete([&] { ++done; });
    Tweens::Scale(t, 2.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++done; });
    Tweens::LocalRotate(t, {0, 0, 90}, 1.0f).OnComplete([&] { ++done; });
    Tweens::Move(other.transform(), {5, 5, 5}, 1.0f);
    Step(2);
    // The transform is the shared target of move, scale and rotate. After two frames the scale is
    // still in its 0.5 s delay, so a count of 3 shows that waiting tweens are completed too.
    EXPECT_EQ(Tweens::Complete(&t), 3);
    EXPECT_TRUE(Near(t.LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(t.LocalScale(), Vec3(2)));
    EXPECT_TRUE(test::SameRotation(t.LocalRotation(), EulerToQuat({0, 0, 90})));
    EXPECT_EQ(done, 3);
    EXPECT_EQ(Running(), 1) << "the other object's tween runs on";
}

TEST_F(TweenLifecycleTest, ObjectDestroyedMidTweenStopsItsTweens) {
    Object& parent = Make("parent");
    Object& child = Make("child", &parent.transform());
    Object& keeper = Make("keeper");
    // Neither float belongs to an object by itself; only the owner passed along differs.
    // Destroying the parent must stop `owned` and leave `free` running.
    float owned = 0, free = 0;
    TweenHandle move =
        Tweens::LocalMove(child.transform(), {4, 0, 0}, kDuration).OnComplete([this] { ++completions; });
    TweenHandle scale = Tweens::Scale(parent.transform(), 2.0f, kDuration).SetDelay(0.1f);
    Tweens::Float(
        &owned, &parent, [&] { return owned; }, [&](float v) { owned = v; }, 1.0f, kDuration);
    Tweens::Float(
        &free, &keeper, [&] { return free; }, [&](float v) { free = v; }, 1.0f, kDuration);
    Step(3);
    scene().Destroy(parent);  // the child goes with it
    // The handles go inactive at the Destroy call itself, before any frame has swept the objects.
    // Of the four tweens only the keeper's is left.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(Running(), 1);
    const float ownedLeft = owned;
    Step(kFrames);  // the objects are swept at the end of the first of these frames
    EXPECT_EQ(owned, ownedLeft);
    EXPECT_EQ(free, 1.0f);
    // Destruction stops a tween without completing it, so the child's move never reports.
    EXPECT_EQ(completions, 0);
    // Stale handles are harmless; a tween on a destroyed object is refused.
    move.SetDelay(1).SetEase(Ease::Linear).OnComplete([] {});
    move.Complete();
    move.Kill();
    Object& doomed = Make("doomed");
    scene().Destroy(doomed);
    // No frame has run since Destroy, so the object is not swept yet and its transform can still
    // be named. The call logs the refusal and returns an inactive handle.
    EXPECT_FALSE(Tweens::Move(doomed.transform(), {1, 1, 1}, 1).IsActive());
    EXPECT_TRUE(LogHas("is destroyed"));
    Step();
    EXPECT_EQ(Running(), 0);
}

// Starts a move in its first per-frame step and records, after all movement, where it stands.
class Mover : public Behaviour {
  public:
    std::vector<float> seen;
    void Update() override {
        // `seen` stays empty until the first LateUpdate, which makes this start the move once.
        // Linear over four frames gives 0.25 a frame.
        if (seen.empty())
            Tweens::LocalMoveX(transform(), 1.0f, 4 * Time::kHeadlessFrame).SetEase(Ease::Linear);
    }
    void LateUpdate() override { seen.push_back(transform().LocalPosition().x); }
};

TEST_F(TweenLifecycleTest, TweensAdvanceAfterPerFrameStepsAndBeforeTheAfterMovementStep) {
    Mover& m = MakeWith<Mover>("mover");
    Step(5);
    ASSERT_EQ(m.seen.size(), 5u);
    // The first entry is already 0.25 because a tween started in Update advances in that same
    // frame, before LateUpdate reads the position. With either order swapped it would be 0. The
    // fifth entry shows the move resting at its end.
    const std::vector<float> expected{0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(m.seen[i], expected[i], 1e-5f) << i;
}

TEST_F(TweenLifecycleTest, InactiveObjectsStillTween) {
    Object& o = Make("o");
    // Tweens advance apart from the object's active state, so the scale must still reach its end.
    o.SetActive(false);
    Tweens::Scale(o.transform(), 0.0f, kDuration);
    Step(kFrames);
    EXPECT_TRUE(Near(o.transform().LocalScale(), Vec3(0)));
}

TEST_F(TweenLifecycleTest, CallbacksMayStartAndKillTweensOnTheSameTargetWhileTweensAdvance) {
    Object& o = Make("o");
    Transform& t = o.transform();
    float a = 0, b = 0;
    int chained = 0;
    // A chain: each completion starts the next move on the same transform.
    std::function<void()> next = [&] {
        // The count goes up before the test: completions 1 and 2 start moves to x = 2 and x = 3,
        // and the third starts none. The lambda refers to `next` by reference, so `next` must
        // outlive the chain.
        if (++chained < 3) Tweens::LocalMoveX(t, static_cast<float>(chained + 1), 0.05f).OnComplete(next);
    };
    Tweens::LocalMoveX(t, 1.0f, 0.05f).OnComplete(next);
    // One tween kills another (made after it) and itself from its per-step callback.
    TweenHandle victim, self;
    self = Tweens::Float(
               &a, &o, [&] { return a; }, [&](float v) { a = v; }, 1, kDuration)
               .OnUpdate([&] {
                   victim.Kill();
                   self.Kill();
                   Tweens::Complete(&a);  // nothing left
               });
    victim = FloatTween(b, &o, 1);
    Step();
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(b, 0.0f) << "the killed tween never stepped";
    // A completion that completes its own target again, or restarts it, is safe.
    float c = 0;
    Tweens::Float(
        &c, &o, [&] { return c; }, [&](float v) { c = v; }, 1, kDuration)
        .OnComplete([&] {
            // By the time the completion runs, its tween no longer counts as active, so this finds
            // nothing and cannot recurse.
            EXPECT_EQ(Tweens::Complete(&c), 0);
            Tweens::Float(
                &c, &o, [&] { return c; }, [&](float v) { c = v; }, 3, kDuration);
        });
    // The count covers only the tween that was there, not the one its callback started. That one
    // has not stepped yet, so c is still 1 and heads for 3 from there.
    EXPECT_EQ(Tweens::Complete(&c), 1);
    EXPECT_EQ(c, 1.0f);
    StepSeconds(0.5);
    EXPECT_EQ(chained, 3);
    EXPECT_NEAR(t.LocalPosition().x, 3.0f, 1e-5f);
    EXPECT_EQ(c, 3.0f);
    EXPECT_EQ(Running(), 0);
}

TEST_F(TweenLifecycleTest, PoolGrowsPastAPageAndReusesRecordsWithFreshHandles) {
    Object& o = Make("o");
    // Ten more than a page forces a second page. The vector gets its full size up front because
    // the tweens keep the addresses of its elements, which growth would move.
    std::vector<float> values(TweenModule::kPageSize + 10, 0.0f);
    std::vector<TweenHandle> handles;
    for (float& v : values) handles.push_back(FloatTween(v, &o, 2, 0.05f));
    EXPECT_EQ(Running(), static_cast<int>(values.size()));
    StepSeconds(0.1);
    for (float v : values) ASSERT_EQ(v, 2.0f);
    EXPECT_EQ(completions, static_cast<int>(values.size()));
    // A record that has been reused does not answer to the old handle.
    float again = 0;
    TweenHandle fresh = FloatTween(again, &o, 1);
    EXPECT_TRUE(fresh.IsActive());
    for (TweenHandle& h : handles) ASSERT_FALSE(h.IsActive());
    // Killing through a stale handle must not reach the tween that may now occupy the same record.
    handles.front().Kill();
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenLifecycleTest, HandlesOfAnUnloadedSceneAreStale) {
    Object& o = Make("o");
    float x = 0;
    TweenHandle h = FloatTween(x, &o, 1);
    Step();
    // The load takes the scene's tweens with it, and Kill(true) on the old handle must not count
    // as completing one.
    engine.LoadSceneNow(0);
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::Complete(&x), 0);
}

TEST_F(TweenLifecycleTest, RestartingALoneTweenIsKillingItAndMakingItAgain) {
    // Two objects shrink by a tween started over every frame: one restarted in place, the other
    // killed and made again. They must stay identical, frame for frame.
    Object& a = Make("a");
    Object& b = Make("b");
    a.transform().SetLocalScale(Vec3(2));
    b.transform().SetLocalScale(Vec3(2));
    TweenHandle kept = Tweens::Scale(a.transform(), 0.0f, kDuration);
    Tweens::Scale(b.transform(), 0.0f, kDuration);
    for (int frame = 0; frame < 3 * kFrames; ++frame) {
        Step(1);
        ASSERT_EQ(a.transform().LocalScale(), b.transform().LocalScale()) << "frame " << frame;
        ASSERT_TRUE(kept.RestartIfAlone());
        Tweens::Kill(&b.transform());
        Tweens::Scale(b.transform(), 0.0f, kDuration);
    }
    EXPECT_GT(a.transform().LocalScale().x, 0.0f) << "a shrink started over each frame never ends";
    EXPECT_EQ(Running(), 2);

    // With another tween on the target it refuses and changes nothing; an ended tween refuses too.
    Tweens::Move(a.transform(), Vec3(1, 0, 0), kDuration);
    EXPECT_FALSE(kept.RestartIfAlone());
    EXPECT_EQ(Running(), 3);
    kept.Kill();
    EXPECT_FALSE(kept.RestartIfAlone());
}

}  // namespace
}  // namespace rs
