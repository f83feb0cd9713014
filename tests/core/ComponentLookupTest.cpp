// Finding components by type (by class id, no dynamic_cast per component) and knowing which objects
// take trigger calls.
#include <gtest/gtest.h>

#include <utility>

#include "game/weapon/BulletDeactivator.h"
#include "game/weapon/BulletScript.h"
#include "platform/core/ComponentTypes.h"
#include "platform/core/Fields.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

class Tagged {
  public:
    virtual ~Tagged() = default;
    virtual int Mark() const = 0;
};
class Plain : public Behaviour {};
class Marked : public Plain, public Tagged {
  public:
    int Mark() const override { return 7; }
};
class Hearing : public Plain {
  public:
    void OnTriggerEnter(Collider& /*other*/) override {}
};
class HearingToo : public Hearing {};  // takes the calls through its base
template <int N>
class Numbered : public Plain {};

template <int N>
void AddOneNumbered(Object& o) {
    o.AddComponent<Numbered<N>>();
}
// A table of one adder per class, walked in order: a fold over hundreds of calls would nest past
// what a compiler allows (clang's 256).
template <int... N>
void AddNumbered(Object& o, std::integer_sequence<int, N...>) {
    static constexpr void (*kAdders[])(Object&) = {&AddOneNumbered<N>...};
    for (auto add : kAdders) add(o);
}

class ComponentLookupTest : public test::SceneFixture {};

// A component made by the field registry from its type name, as the scene reader does.
std::unique_ptr<Component> Made(const char* type) {
    return TypeRegistry::Find(type)->create();
}

TEST_F(ComponentLookupTest, FindsByClassBaseAndInterfaceAndSkipsRemoved) {
    Object& o = Make("o");
    auto& plain = o.AddComponent<Plain>();
    auto& marked = o.AddComponent<Marked>();
    auto& box = o.AddComponent<BoxCollider>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learned
        EXPECT_EQ(o.GetComponent<Plain>(), &plain);
        EXPECT_EQ(o.GetComponent<Marked>(), &marked);
        EXPECT_EQ(o.GetComponent<Behaviour>(), &plain);
        EXPECT_EQ(o.GetComponent<Collider>(), &box);
        EXPECT_EQ(o.GetComponent<SphereCollider>(), nullptr);
        ASSERT_NE(o.GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(o.GetComponent<Tagged>()->Mark(), 7);
        EXPECT_EQ(o.GetComponents<Plain>(), (std::vector<Plain*>{&plain, &marked}));
    }
    o.RemoveComponent(plain);
    EXPECT_EQ(o.GetComponent<Plain>(), &marked);
    Object& child = Make("child", &o.transform());
    auto& sphere = child.AddComponent<SphereCollider>();
    EXPECT_EQ(o.GetComponentsInChildren<Collider>(), (std::vector<Collider*>{&box, &sphere}));
    EXPECT_EQ(child.GetComponentInParent<Marked>(), &marked);
}

TEST_F(ComponentLookupTest, ClassesBeyondTheKeptAnswersAreFoundToo) {
    // More classes than the lookup keeps answers for: the newest are found by casting.
    Object& o = Make("o");
    AddNumbered(o, std::make_integer_sequence<int, 299>{});
    auto& last = o.AddComponent<Numbered<299>>();
    Object& other = Make("other");
    other.AddComponent<Marked>();
    ASSERT_GE(ComponentTypes::Count(), 300u);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(o.GetComponent<Numbered<299>>(), &last);
        EXPECT_EQ(o.GetComponents<Numbered<298>>().size(), 1u);
        EXPECT_EQ(o.GetComponents<Plain>().size(), 300u) << "every numbered class is a Plain";
        EXPECT_EQ(o.GetComponent<Marked>(), nullptr);
        EXPECT_EQ(other.GetComponent<Numbered<299>>(), nullptr);
    }
}

TEST_F(ComponentLookupTest, ObjectsKnowWhetherABehaviourTakesTriggerCalls) {
    struct Case {
        const char* what;
        void (*add)(Object&);
        bool takes;
        bool registered = false;  // copies of templates keep registered types only
    };
    const Case cases[] = {
        {"nothing", [](Object&) {}, false},
        {"a behaviour without the call", [](Object& o) { o.AddComponent<Plain>(); }, false},
        {"a collider", [](Object& o) { o.AddComponent<BoxCollider>(); }, false},
        {"a behaviour with it", [](Object& o) { o.AddComponent<Hearing>(); }, true},
        {"one that has it from its base", [](Object& o) { o.AddComponent<HearingToo>(); }, true},
        {"a registered one, as scene files make it",
         [](Object& o) { o.AddComponent(Made("BulletDeActivator")); }, true, true},
        {"a registered one without it", [](Object& o) { o.AddComponent(Made("BulletScript")); }, false, true},
    };
    for (const Case& c : cases) {
        Object& o = Make("o");
        c.add(o);
        EXPECT_EQ(o.TakesTriggerCalls(), c.takes) << c.what;
        if (!c.registered) continue;
        // A copy, made through the registry, knows it too.
        Object& t = scene().CreateTemplateObject("t");
        c.add(t);
        EXPECT_EQ(scene().Instantiate(t)->TakesTriggerCalls(), c.takes) << c.what << " (copy)";
    }
    Object& o = Make("o");
    auto& first = o.AddComponent<Hearing>();
    auto& second = o.AddComponent<Hearing>();
    o.RemoveComponent(first);
    EXPECT_TRUE(o.TakesTriggerCalls());
    o.RemoveComponent(second);
    EXPECT_FALSE(o.TakesTriggerCalls());
}

}  // namespace
}  // namespace rs
