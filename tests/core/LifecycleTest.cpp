/*
 * Drives a small scene frame by frame and checks when behaviours wake, start, update and stop, and
 * what a copied object takes over from its source. The probe behaviours append a line to one
 * shared list for each call they get, and the tests compare positions, counts or whole stretches
 * of that list. Copies rely on the field registry, so probes that are copied are registered along
 * with the fields their copies need. The last part turns from behaviours to scene modules and
 * checks which pass a newly made module joins.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

// Shared by every recorder in a test, so the order of entries is the order of calls across
// objects. It outlives the scene, which is why the set-up empties it; tests also empty it midway
// to look at later frames alone.
std::vector<std::string> gCalls;

// The label is read at the moment of the call, so one object can log under two names: a copy
// relabelled after it was made has its wake under the old label and its first frame under the new
// one.
class Recorder : public Behaviour {
  public:
    std::string label = "r";
    Object* spawnOnUpdate = nullptr;  // a template-like source copied on the first Update
    void Awake() override { gCalls.push_back(label + ".Awake"); }
    void Start() override { gCalls.push_back(label + ".Start"); }
    void Update() override {
        gCalls.push_back(label + ".Update");
        if (spawnOnUpdate) {
            Object* copy = scene().Instantiate(*spawnOnUpdate);
            copy->GetComponent<Recorder>()->label = "copy";
            // Cleared so that later updates make no further copies; the tests count on exactly
            // one.
            spawnOnUpdate = nullptr;
            // Marks the point where Instantiate has returned, so a wake logged earlier must have
            // happened inside that call.
            gCalls.push_back("after-instantiate");
        }
    }
};

// Copies take over registered fields only. Without the label here, a copy would log under the
// default "r" and the counts for "copy" and "t" would stay at zero.
RS_REGISTER_COMPONENT(Recorder) {
    type.Field("label", &Recorder::label);
}

// Where its object stood, and its child, when it woke.
class PlaceRecorder : public Behaviour {
  public:
    Vec3 wokeAt{0, 0, 0};
    Vec3 childWokeAt{0, 0, 0};
    // Reads the places during the wake itself, so a position applied only afterwards would show up
    // as the wrong value. The child is optional.
    void Awake() override {
        wokeAt = transform().Position();
        if (transform().GetChild(0)) childWokeAt = transform().GetChild(0)->Position();
    }
};
// No field needs copying, but the type must be registered for a template's copy to have this
// component at all.
RS_REGISTER_COMPONENT(PlaceRecorder) {
    (void)type;
}

class LifecycleTest : public test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        gCalls.clear();
    }
    // The label is set after the component is added, so make recorders before the scene's first
    // step if their wake should be logged under the right name.
    Recorder& Rec(const std::string& label, Transform* parent = nullptr) {
        auto& r = MakeWith<Recorder>(label, parent);
        r.label = label;
        return r;
    }
    // Gives the first position, or -1 if the call was not logged. A bare "less than" would accept
    // that -1 on its left side, so pair it with a check that the call happened where that matters.
    int IndexOf(const std::string& call) const {
        for (std::size_t i = 0; i < gCalls.size(); ++i)
            if (gCalls[i] == call) return static_cast<int>(i);
        return -1;
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(gCalls.begin(), gCalls.end(), call));
    }
};

TEST_F(LifecycleTest, EveryWakeOfALoadedSceneComesBeforeAnyFirstFrame) {
    Rec("a");
    Rec("b");
    auto& c = Rec("c");
    Rec("child", &c.transform());
    Step();
    const int lastAwake =
        std::max({IndexOf("a.Awake"), IndexOf("b.Awake"), IndexOf("c.Awake"), IndexOf("child.Awake")});
    // A missing Start would make this minimum -1, which the assertion below catches.
    const int firstStart =
        std::min({IndexOf("a.Start"), IndexOf("b.Start"), IndexOf("c.Start"), IndexOf("child.Start")});
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(IndexOf("c.Awake"), IndexOf("child.Awake"));  // parents before children
    EXPECT_LT(IndexOf("a.Update"), IndexOf("b.Update"));    // creation order
}

TEST_F(LifecycleTest, PerFrameCallsTurnedOffSkipABehaviourThatKeepsItsPlaceInTheOrder) {
    Rec("a");
    auto& b = Rec("b");
    Rec("c");
    Step();
    b.SetPerFrameCalls(false);
    // Drops the first frame, in which "b" still had its update, so the counts cover only the three
    // frames that follow.
    gCalls.clear();
    Step(3);
    EXPECT_EQ(Count("b.Update"), 0);
    EXPECT_EQ(Count("a.Update"), 3);
    b.SetPerFrameCalls(true);
    gCalls.clear();
    Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"})) << "back in its place";
}

TEST_F(LifecycleTest, ObjectMadeAtRunTimeWakesInsideTheCallAndStartsNextFrame) {
    Object& tmpl = scene().CreateTemplateObject("tmpl");
    tmpl.AddComponent<Recorder>().label = "copy";
    Step();
    // The template's label reaches the copy before it wakes, which is why the wake is already
    // logged as "copy".
    Object* copy = scene().Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Count("copy.Awake"), 1) << "woke inside Instantiate";
    EXPECT_EQ(Count("copy.Start"), 0);
    Step();
    EXPECT_EQ(Count("copy.Start"), 1);
    EXPECT_EQ(Count("copy.Update"), 1);
    // A copy of an inactive source is inactive and wakes only when activated.
    tmpl.SetActive(false);
    Object* sleeping = scene().Instantiate(tmpl);
    // Still 1, from the first copy; the sleeping one adds its wake only when SetActive is called.
    EXPECT_EQ(Count("copy.Awake"), 1);
    sleeping->SetActive(true);
    EXPECT_EQ(Count("copy.Awake"), 2);
    // A disabled behaviour's copy is disabled too: it wakes, but gets no first frame.
    tmpl.SetActive(true);
    tmpl.GetComponent<Recorder>()->SetEnabled(false);
    Object* disabled = scene().Instantiate(tmpl);
    EXPECT_FALSE(disabled->GetComponent<Recorder>()->enabled());
    Step();
    // The first copy started in the second step and the formerly sleeping one in this step, which
    // makes 2. The disabled copy would make it 3.
    EXPECT_EQ(Count("copy.Start"), 2);
}

TEST_F(LifecycleTest, ACopyMadeAtAPlaceWakesStandingThere) {
    Object& tmpl = scene().CreateTemplateObject("tmpl");
    // Deliberately far from the place asked for below: a copy that woke before being placed would
    // record (5, 5, 5).
    tmpl.transform().SetLocalPosition({5, 5, 5});
    tmpl.AddComponent<PlaceRecorder>();
    scene().CreateTemplateObject("child", &tmpl.transform()).transform().SetLocalPosition({0, 1, 0});
    ObjectTemplate& t = scene().AddTemplate("tmpl", tmpl);
    Step();
    // The child sits 1 above its parent, on the axis of the turn, so the quarter turn leaves it
    // there and it should wake at (1, 1, 20).
    Object* copy = scene().Instantiate(t, {1, 0, 20}, EulerToQuat({0, 90, 0}));
    const auto& r = *copy->GetComponent<PlaceRecorder>();
    EXPECT_EQ(r.wokeAt, Vec3(1, 0, 20));
    EXPECT_NEAR(r.childWokeAt.y, 1.0f, 1e-5f);
    EXPECT_NEAR(r.childWokeAt.z, 20.0f, 1e-5f);
    EXPECT_NEAR(copy->transform().EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(LifecycleTest, CopyMadeDuringUpdateWakesAtOnceAndGetsItsFirstFrameNextFrame) {
    Object& tmpl = scene().CreateTemplateObject("tmpl");
    tmpl.AddComponent<Recorder>().label = "t";
    Rec("spawner").spawnOnUpdate = &tmpl;
    Step();
    // The wake is logged as "t" because the spawner renames the copy only after Instantiate
    // returns; everything later is logged as "copy".
    EXPECT_LT(IndexOf("t.Awake"), IndexOf("after-instantiate"));
    EXPECT_EQ(Count("copy.Start"), 0);
    Step();
    EXPECT_EQ(Count("copy.Start"), 1);
    EXPECT_EQ(Count("copy.Update"), 1);
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsUntilActivated) {
    auto& parent = Rec("parent");
    auto& child = Rec("child", &parent.transform());
    parent.object().SetActive(false);
    Step(3);
    // The child is itself active; its inactive parent alone holds back the wake.
    EXPECT_EQ(Count("child.Awake"), 0);
    EXPECT_EQ(Count("parent.Update"), 0);
    parent.object().SetActive(true);
    // Checked without a step in between: activating the parent wakes the child within the call.
    EXPECT_EQ(Count("child.Awake"), 1);
    Step();
    EXPECT_EQ(Count("child.Start"), 1);
    EXPECT_EQ(Count("child.Update"), 1);
    child.SetEnabled(false);
    Step();
    // Still 1 from the step before, as a disabled behaviour gets no update.
    EXPECT_EQ(Count("child.Update"), 1);
}

TEST_F(LifecycleTest, DestroyedObjectsStopAndGoAtFrameEnd) {
    auto& a = Rec("a");
    Step();
    scene().Destroy(a.object());
    Step();
    // The one update comes from the step before Destroy, so the object got none in the frame that
    // removed it.
    EXPECT_EQ(Count("a.Update"), 1);
    EXPECT_EQ(scene().Objects().size(), 0u);
}

// Wakes an inactive object from a trigger callback (in the physics step of a frame).
class Waker : public Behaviour {
  public:
    Object* sleeper = nullptr;
    void OnTriggerEnter(Collider&) override {
        gCalls.push_back("contact@" + std::to_string(Time::FrameCount()));
        if (sleeper) sleeper->SetActive(true);
    }
};

// Adds the frame number to each entry, so a test can tell not just the order of calls but whether
// they fell in the same frame.
class FrameRecorder : public Recorder {
  public:
    void Awake() override { gCalls.push_back(label + ".Awake@" + std::to_string(Time::FrameCount())); }
    void Start() override { gCalls.push_back(label + ".Start@" + std::to_string(Time::FrameCount())); }
    void Update() override { gCalls.push_back(label + ".Update@" + std::to_string(Time::FrameCount())); }
};

TEST_F(LifecycleTest, ABehaviourWokenInATriggerCallbackGetsItsFirstFrameBeforeThatFramesUpdate) {
    Object& sleeper = Make("sleeper");
    sleeper.AddComponent<FrameRecorder>().label = "late";
    // Switched off before the first step, so it has not woken when the contact comes and its wake
    // can only come from the callback.
    sleeper.SetActive(false);
    Object& gate = Make("gate");
    auto& box = gate.AddComponent<BoxCollider>();
    box.isTrigger = true;
    gate.AddComponent<Waker>().sleeper = &sleeper;
    Object& body = Make("body");
    // The gate and this body are both left where they were made, so their boxes overlap from the
    // start and the first physics step reports the contact.
    body.AddComponent<Rigidbody>().isKinematic = true;
    body.AddComponent<BoxCollider>();
    Step(3);  // the first 0.02 s physics step runs in the second frame
    // Searching backwards from position 0 can match only at the beginning, so this finds the first
    // entry that starts with "contact@".
    const auto contact = std::find_if(gCalls.begin(), gCalls.end(),
                                      [](const std::string& c) { return c.rfind("contact@", 0) == 0; });
    ASSERT_NE(contact, gCalls.end());
    // Keeps the "@" and the number, so a contact logged as "contact@2" gives "@2" and the expected
    // entries become "late.Awake@2" and so on.
    const std::string frame = contact->substr(contact->find('@'));
    const auto after = std::vector<std::string>(contact + 1, gCalls.end());
    const std::vector<std::string> expected = {"late.Awake" + frame, "late.Start" + frame,
                                               "late.Update" + frame};
    // Must stop the test when entries are missing, since the comparison below reads three of them.
    // There may be more, because updates of later frames follow.
    ASSERT_GE(after.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 3), expected)
        << "woken, first frame and per-frame step all in the frame of the contact";
}

// Only classes that override the per-frame or after-movement call are walked for it.
class Quiet : public Behaviour {};
class LateOnly : public Behaviour {
    void LateUpdate() override {}  // private: still counts
};
// Checked while compiling: an override counts whether it is in the class itself or, as with a
// recorder's subclass, in a base, and taking one call does not imply taking the other.
static_assert(!kTakesUpdate<Quiet> && !kTakesLateUpdate<Quiet>);
static_assert(kTakesUpdate<Recorder> && kTakesUpdate<FrameRecorder> && !kTakesLateUpdate<Recorder>);
static_assert(!kTakesUpdate<LateOnly> && kTakesLateUpdate<LateOnly>);

TEST_F(LifecycleTest, PerFrameCallsFollowCreationOrderWhenBehavioursStartLater) {
    // "a" is older than "b" but starts after it; components follow their object's place.
    auto& a = Rec("a");
    // Takes no per-frame call, so it must leave no gap or change in the order of the recorders
    // around it.
    a.object().AddComponent<Quiet>();
    a.object().AddComponent<Recorder>().label = "a2";
    a.object().SetActive(false);
    auto& b = Rec("b");
    Step();
    a.object().SetActive(true);
    b.object().AddComponent<Recorder>().label = "b2";
    // Added last of all, after "b2", yet expected before "b": the object's place counts first,
    // then the component's place on its object.
    a.object().AddComponent<Recorder>().label = "a3";
    Step();
    // Drops the frame in which the late ones start, so the comparison sees one settled frame.
    gCalls.clear();
    Step();
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"a.Update", "a2.Update", "a3.Update", "b.Update", "b2.Update"}));
    // Removed or switched off: no more calls, the others keep their order.
    a.object().RemoveComponent(*a.object().GetComponents<Recorder>()[1]);
    // Only this behaviour is switched off, not its object, so "b2" on the same object goes on. The
    // one removed above is "a2": the list holds recorders only, so index 1 passes over the quiet
    // component.
    b.SetEnabled(false);
    gCalls.clear();
    Step(2);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "a3.Update", "b2.Update", "a.Update", "a3.Update",
                                                "b2.Update"}));
}

// One frame's order: per-frame step, routines, tweens, after-movement step. Each records the
// value a tween drives, so a tween that advanced before the routines shows in what they read.
class OrderProbe : public Behaviour {
  public:
    float value = 0;
    std::vector<float> inUpdate, inRoutine, inLateUpdate;
    void Update() override { inUpdate.push_back(value); }
    void LateUpdate() override { inLateUpdate.push_back(value); }
    // Waits before it reads, so each entry is the value seen on resuming in a frame, not the one
    // at the time the routine was started.
    Routine Watch() {
        for (;;) {
            co_await NextFrame();
            inRoutine.push_back(value);
        }
    }
};

TEST_F(LifecycleTest, RoutinesResumeBeforeTweensAdvanceAndBothBeforeTheAfterMovementStep) {
    auto& probe = MakeWith<OrderProbe>("probe");
    // This frame runs before the routine exists, so the update and after-movement lists are one
    // entry longer, 11 against 10, and are read at f + 1 below.
    Step();
    probe.StartRoutine(probe.Watch());
    // Linear from 0 towards 100 over a second, so the value rises in every frame looked at and the
    // strict comparison below holds even in the first.
    Tweens::Float(
        &probe.value, &probe.object(), [&probe] { return probe.value; },
        [&probe](float v) { probe.value = v; }, 100.0f, 1.0f)
        .SetEase(Ease::Linear);
    Step(10);
    ASSERT_EQ(probe.inRoutine.size(), 10u);
    ASSERT_EQ(probe.inUpdate.size(), 11u);
    ASSERT_EQ(probe.inLateUpdate.size(), 11u);
    for (std::size_t f = 0; f < 10; ++f) {
        const float update = probe.inUpdate[f + 1];
        const float routine = probe.inRoutine[f];
        const float late = probe.inLateUpdate[f + 1];
        // Exact equality is right here: both read the same stored number, with nothing allowed to
        // write to it in between.
        EXPECT_EQ(routine, update) << "frame " << f << ": the tween has not advanced when routines resume";
        EXPECT_GT(late, routine) << "frame " << f << ": it has when the after-movement step runs";
    }
}

// Template copies: every registered field is copied and references inside the tree point to the copies.
class Linker : public Behaviour {
  public:
    Object* target = nullptr;
    Transform* anchor = nullptr;
    Linker* peer = nullptr;
    std::vector<Object*> many;
    float speed = 0;
    // Left out of the registration below on purpose, to show that a copy starts with the default
    // instead of the source's value.
    int unregistered = 0;
};
RS_REGISTER_COMPONENT(Linker) {
    type.Field("target", &Linker::target)
        .Field("anchor", &Linker::anchor)
        .Field("peer", &Linker::peer)
        .Field("many", &Linker::many)
        .Field("speed", &Linker::speed);
}

TEST_F(LifecycleTest, TemplateCopyRemapsReferencesInsideTheTree) {
    Object& outside = Make("outside");
    Object& root = scene().CreateTemplateObject("root");
    Object& child = scene().CreateTemplateObject("child", &root.transform());
    child.transform().SetLocalPosition({1, 2, 3});
    auto& l = root.AddComponent<Linker>();
    auto& peer = child.AddComponent<Linker>();
    l.target = &child;
    l.anchor = &child.transform();
    l.peer = &peer;
    // Mixes one object of the copied tree with one outside it, so the list must be remapped entry
    // by entry and keep its order.
    l.many = {&child, &outside};
    l.speed = 7.5f;
    l.unregistered = 9;
    Wake();
    Object* copy = scene().Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    auto* cl = copy->GetComponent<Linker>();
    // Found through the copy's own hierarchy, so the checks compare against the new child and
    // would fail if a reference still led to the template's.
    Object* copyChild = &copy->transform().GetChild(0)->object();
    EXPECT_EQ(cl->target, copyChild);
    EXPECT_EQ(cl->anchor, &copyChild->transform());
    EXPECT_EQ(cl->peer, copyChild->GetComponent<Linker>());
    ASSERT_EQ(cl->many.size(), 2u);
    EXPECT_EQ(cl->many[0], copyChild);
    EXPECT_EQ(cl->many[1], &outside) << "references outside the copied tree stay";
    EXPECT_FLOAT_EQ(cl->speed, 7.5f);
    EXPECT_EQ(cl->unregistered, 0) << "only designer fields are copied";
    EXPECT_EQ(copyChild->transform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_FALSE(root.ActiveInHierarchy()) << "templates never join the live scene";
}

}  // namespace
}  // namespace rs

namespace rs {
namespace {

// Modules made while the scene steps its modules: a trigger callback's first tween makes the tween
// module in the middle of the physics step. The modules after it are still stepped in that pass,
// and the new ones from the next.
struct CountingModule : SceneModule {
    explicit CountingModule(Scene&) {}
    void FixedStep(float) override { ++steps; }
    int steps = 0;
};
// Each number makes a type of its own, and modules are looked up by type, so sixteen numbers give
// sixteen separate modules, each with its own count.
template <int N>
struct LateModule : CountingModule {
    using CountingModule::CountingModule;
};
struct MakingModule : SceneModule {
    explicit MakingModule(Scene& scene) : scene_(scene) {}
    // Asks for all sixteen in every pass. The first pass makes them while the scene is walking its
    // modules; the second gets back the ones that exist, so their counts are not reset.
    void FixedStep(float) override { MakeMany(std::make_integer_sequence<int, 16>{}); }
    template <int... N>
    void MakeMany(std::integer_sequence<int, N...>) {
        (scene_.Module<LateModule<N>>(), ...);
    }
    Scene& scene_;
};

TEST_F(LifecycleTest, ModulesMadeDuringAPassJoinTheNextPass) {
    // Made first so that it is stepped before the counting module, which then has its turn after
    // the list has grown.
    scene().Module<MakingModule>();
    // Held as a reference over both passes, so the module must stay where it is in memory while
    // others are added.
    const CountingModule& after = scene().Module<CountingModule>();
    scene().FixedStep(0.02f);
    EXPECT_EQ(after.steps, 1) << "stepped after the maker, in the pass that made sixteen more";
    scene().FixedStep(0.02f);
    EXPECT_EQ(after.steps, 2);
    // Made in the first pass and stepped only in the second: 1, where a module joining at once
    // would show 2.
    EXPECT_EQ(scene().FindModule<LateModule<15>>()->steps, 1) << "from the pass after the one it was made in";
}

}  // namespace
}  // namespace rs
