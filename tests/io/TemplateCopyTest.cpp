// A tree is copied one way, whether a scene file places a template, a template is copied while
// the game runs, or a live tree is: each copy keeps a disabled behaviour and collider switched
// off and an inactive child inactive, points its references inside the tree at the copies and
// keeps those that lead outside it.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/io/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "support/SceneFixture.h"
#include "tests/io/FixtureComponents.h"

namespace rs {
namespace {

using TemplateCopyTest = test::SceneFixture;

TEST_F(TemplateCopyTest, EveryWayOfCopyingKeepsTheSwitchesAndRemapsInsideReferencesOnly) {
    Wake();
    const AssetPaths fixtures = AssetPaths::At(RUNSHOT_SOURCE_DIR "/tests/io/fixtures");
    const LoadResult r = LoadSceneText(R"({"objects": [{"id": "outside", "name": "Outside"},
        {"template": "Copyable", "overrides": [{"type": "TestSpawner", "fields": {"target": "@outside"}}]}]})",
                                       "t.json", scene(), fixtures);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    Object& outside = *r.roots[0];
    Object& placed = *r.roots[1];
    const ObjectTemplate* source = scene().FindTemplate("Copyable");
    ASSERT_NE(source, nullptr);
    struct Case {
        const char* how;
        Object* copy;
        Object* target;  // where the copy's outside reference leads
    };
    const Case cases[] = {
        {"placed by the scene file", &placed, &outside},
        {"template copied at run time", scene().Instantiate(*source), nullptr},
        {"live tree copied at run time", scene().Instantiate(placed), &outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_NE(c.copy, nullptr);
        EXPECT_TRUE(c.copy->ActiveInHierarchy());
        auto* spawner = c.copy->GetComponent<fixture::Spawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_FALSE(spawner->enabled());
        auto* box = c.copy->GetComponent<BoxCollider>();
        EXPECT_FALSE(box->enabled());
        EXPECT_FALSE(box->InWorld()) << "a collider switched off never joins the physics world";
        EXPECT_TRUE(box->isTrigger);
        ASSERT_EQ(c.copy->transform().ChildCount(), 1u);
        Object& inner = c.copy->transform().GetChild(0)->object();
        EXPECT_FALSE(inner.ActiveSelf());
        EXPECT_FALSE(inner.GetComponent<fixture::Health>()->IsAwake()) << "an inactive child does not wake";
        EXPECT_EQ(spawner->muzzle, &inner.transform()) << "inside references point into the copy";
        EXPECT_EQ(spawner->victim, inner.GetComponent<fixture::Health>());
        EXPECT_EQ(spawner->target, c.target) << "a reference leading outside the tree stays";
    }
    Step();
    for (const Case& c : cases)
        EXPECT_FALSE(c.copy->GetComponent<fixture::Spawner>()->HasStarted())
            << c.how << ": a disabled copy gets no first frame";
    EXPECT_FALSE(source->root->ActiveInHierarchy()) << "the template itself never joins the live scene";
}

}  // namespace
}  // namespace rs
