#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

std::vector<std::string> gCalls;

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
            spawnOnUpdate = nullptr;
            gCalls.push_back("after-instantiate");
        }
    }
};

RS_REGISTER_COMPONENT(Recorder) {
    type.Field("label", &Recorder::label);
}

class LifecycleTest : public test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        gCalls.clear();
    }
    Recorder& Rec(const std::string& label, Transform* parent = nullptr) {
        auto& r = MakeWith<Recorder>(label, parent);
        r.label = label;
        return r;
    }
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
    const int firstStart =
        std::min({IndexOf("a.Start"), IndexOf("b.Start"), IndexOf("c.Start"), IndexOf("child.Start")});
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(IndexOf("c.Awake"), IndexOf("child.Awake"));  // parents before children
    EXPECT_LT(IndexOf("a.Update"), IndexOf("b.Update"));    // creation order
}

TEST_F(LifecycleTest, ObjectMadeAtRunTimeWakesInsideTheCallAndStartsNextFrame) {
    Object& tmpl = scene().CreateTemplateObject("tmpl");
    tmpl.AddComponent<Recorder>().label = "copy";
    Step();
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
    EXPECT_EQ(Count("copy.Awake"), 1);
    sleeping->SetActive(true);
    EXPECT_EQ(Count("copy.Awake"), 2);
    // A disabled behaviour's copy is disabled too: it wakes, but gets no first frame.
    tmpl.SetActive(true);
    tmpl.GetComponent<Recorder>()->SetEnabled(false);
    Object* disabled = scene().Instantiate(tmpl);
    EXPECT_FALSE(disabled->GetComponent<Recorder>()->enabled());
    Step();
    EXPECT_EQ(Count("copy.Start"), 2);
}

TEST_F(LifecycleTest, CopyMadeDuringUpdateWakesAtOnceAndGetsItsFirstFrameNextFrame) {
    Object& tmpl = scene().CreateTemplateObject("tmpl");
    tmpl.AddComponent<Recorder>().label = "t";
    Rec("spawner").spawnOnUpdate = &tmpl;
    Step();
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
    EXPECT_EQ(Count("child.Awake"), 0);
    EXPECT_EQ(Count("parent.Update"), 0);
    parent.object().SetActive(true);
    EXPECT_EQ(Count("child.Awake"), 1);
    Step();
    EXPECT_EQ(Count("child.Start"), 1);
    EXPECT_EQ(Count("child.Update"), 1);
    child.SetEnabled(false);
    Step();
    EXPECT_EQ(Count("child.Update"), 1);
}

TEST_F(LifecycleTest, DestroyedObjectsStopAndGoAtFrameEnd) {
    auto& a = Rec("a");
    Step();
    scene().Destroy(a.object());
    Step();
    EXPECT_EQ(Count("a.Update"), 1);
    EXPECT_EQ(scene().Objects().size(), 0u);
}

// Template copies: every registered field is copied and references inside the tree point to the copies.
class Linker : public Behaviour {
  public:
    Object* target = nullptr;
    Transform* anchor = nullptr;
    Linker* peer = nullptr;
    std::vector<Object*> many;
    float speed = 0;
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
    l.many = {&child, &outside};
    l.speed = 7.5f;
    l.unregistered = 9;
    Wake();
    Object* copy = scene().Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    auto* cl = copy->GetComponent<Linker>();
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
