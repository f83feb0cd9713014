/*
 * Checks mesh renderers and 3D texts by the data they hold and by the counts a NullRenderer
 * reports, without looking at a picture. The material tests write through the reference that
 * GetMaterial returns, then check which materials changed. The drawing tests fill a scene, step
 * it, call Draw with a view size and read Stats.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Text3D.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

using RendererComponentsTest = test::SceneFixture;

TEST_F(RendererComponentsTest, EveryCopyOfATemplateChangesOnlyItsOwnMaterials) {
    Object& tmpl = scene().CreateTemplateObject("bullet");
    auto& r = tmpl.AddComponent<MeshRenderer>();
    r.mesh = Meshes::Cylinder;
    Material body;
    body.color = Colors::White;
    body.SetFloat("_Health", 0.5f);
    // Both slots get their own copy of body, so slots 0 and 1 can be changed separately below.
    r.materials = {body, body};
    Step();
    Object* a = scene().Instantiate(tmpl);
    Object* b = scene().Instantiate(tmpl);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    ASSERT_EQ(ra->MaterialCount(), 2u);
    EXPECT_EQ(ra->mesh, Meshes::Cylinder);
    ra->GetMaterial(1).color = Colors::Red;
    ra->GetMaterial(0).SetFloat("_Health", 0.9f);
    ra->GetMaterial(0).SetTextureOffset({0, 2});
    EXPECT_EQ(rb->GetMaterial(1).color, Colors::White);
    EXPECT_FLOAT_EQ(rb->GetMaterial(0).GetFloat("_Health"), 0.5f);
    // The template must stay unchanged too, or later copies would start with the health of the
    // first.
    EXPECT_FLOAT_EQ(r.materials[0].GetFloat("_Health"), 0.5f);
    EXPECT_EQ(ra->GetMaterial(0).TextureOffset(), Vec2(0, 2));
    EXPECT_EQ(rb->GetMaterial(0).TextureOffset(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(ra->GetMaterial(0).GetFloat("_Missing"), 0.0f);
}

TEST_F(RendererComponentsTest, AnOutOfRangeMaterialIsLoggedAndHarmless) {
    auto& r = MakeWith<MeshRenderer>("door");
    Step();
    Material& dummy = r.GetMaterial(3);
    dummy.color = Colors::Red;
    EXPECT_TRUE(LogHas("material 3 of the renderer on 'door' does not exist"));
    // The write to the reference for slot 3 must not reach a real material, so slot 0 is still
    // white.
    EXPECT_EQ(r.GetMaterial(0).color, Colors::White);
}

TEST_F(RendererComponentsTest, ManyRenderersOfOneMeshShareOneDraw) {
    for (int i = 0; i < 200; ++i) {
        auto& r = MakeWith<MeshRenderer>("box");
        // Lays the boxes out 10 across and 20 deep: box 199 stands at x 9, z 19.
        r.transform().SetPosition({static_cast<float>(i % 10), 0.5f, static_cast<float>(i / 10)});
        // A different red for each box: sharing a draw must not depend on equal colours.
        r.GetMaterial(0).color = Color(i / 200.0f, 0.5f, 0.5f, 1);
    }
    auto& hidden = MakeWith<MeshRenderer>("hidden");
    hidden.enabled = false;
    auto& shrunk = MakeWith<MeshRenderer>("shrunk");
    // Scaled to nothing, this one must add neither instances nor a shadow, just like the disabled
    // one.
    shrunk.transform().SetLocalScale({0, 0, 0});
    MakeWith<Text3D>("label").text = "12";
    Step();
    NullRenderer renderer;
    renderer.Draw(scene(), {540, 960});
    const RenderStats s = renderer.Stats();
    EXPECT_EQ(s.meshInstances, 400);  // two parts per box
    EXPECT_EQ(s.shadows, 200);
    EXPECT_EQ(s.texts, 1);
    // Sky, box tops, box sides, shadows, world sprites.
    EXPECT_EQ(s.drawCalls, 5);
}

TEST_F(RendererComponentsTest, TextsBeyondTheTextDistanceAreNotDrawn) {
    // Without a camera the view is from (0, 6, -8): one label 10 m away, one 60 m away.
    MakeWith<Text3D>("near").text = "1";
    auto& far = MakeWith<Text3D>("far");
    far.text = "+3";
    far.transform().SetPosition({0, 2, 50});
    Step();
    NullRenderer renderer;
    // At 0 both labels are drawn, so 0 means no limit. At 30 the near one passes at 10 m and the
    // far one, about 58 m away, does not; 100 takes in both.
    for (const float distance : {0.0f, 30.0f, 100.0f}) {
        scene().Module<RenderSettings>().textDistance = distance;
        renderer.Draw(scene(), {540, 960});
        EXPECT_EQ(renderer.Stats().texts, distance == 30.0f ? 1 : 2) << "distance " << distance;
    }
}

}  // namespace
}  // namespace rs
