/*
 * Follows a scene's look from JSON text to the shared render settings and on to the draw list.
 * Loading only fills the Environment component; its values reach RenderSettings when the object
 * wakes, or later through SetSky and Apply. Most tests therefore load, step a frame and then read
 * the settings. The last two cover bad input: values the loader rejects, and values that load but
 * that validation reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/io/SceneLoader.h"
#include "platform/io/SceneValidator.h"
#include "platform/render/DrawList.h"
#include "platform/render/Environment.h"
#include "platform/render/RenderSettings.h"
#include "support/SceneFixture.h"

namespace rs {
namespace {

class EnvironmentTest : public test::SceneFixture {
  protected:
    // Loads `components` (a JSON list) onto one object of a scene file.
    LoadResult LoadLook(const std::string& components, bool active = true) {
        // The pieces form one object named Look, whose component list is pasted in as it stands,
        // so the caller must pass a complete JSON list with its brackets.
        const std::string text = std::string(R"({"objects": [{"name": "Look", "active": )") +
                                 (active ? "true" : "false") + R"(, "components": )" + components + "}]}";
        return LoadSceneText(text, "look.json", scene(),
                             AssetPaths::At(RUNSHOT_SOURCE_DIR "/tests/io/fixtures"));
    }
    RenderSettings& Settings() { return scene().Module<RenderSettings>(); }
    // Joins the messages into one text, to print when an assertion fails or to search for a part
    // of one.
    std::string Errors(const LoadResult& r) {
        std::string all;
        for (const auto& e : r.errors) all += e + "\n";
        return all;
    }
};

TEST_F(EnvironmentTest, ASceneFileSetsTheWholeLookOnAwake) {
    const LoadResult r = LoadLook(R"([{"type": "Environment",
        "skyBottom": [1, 0.8, 0.6], "skyTop": [0.1, 0.2, 0.5],
        "fogColor": [0.9, 0.7, 0.5], "fogStart": 20, "fogEnd": 90,
        "lightDirection": [0, -1, 1], "lightColor": [1, 0.5, 0.25], "ambient": [0.2, 0.3, 0.4],
        "groundHeight": -1.5, "shadowStrength": 0.6}])");
    ASSERT_TRUE(r.ok) << Errors(r);
    // A default-constructed RenderSettings serves as the reference, so the test does not repeat
    // the default number. The Step below is what applies the file.
    EXPECT_EQ(Settings().fogStart, RenderSettings().fogStart) << "nothing is written before the scene wakes";
    Step();
    const RenderSettings& s = Settings();
    EXPECT_EQ(s.sky.color, Color(1, 0.8f, 0.6f, 1));
    EXPECT_EQ(s.sky.topColor, Color(0.1f, 0.2f, 0.5f, 1));
    // The file gives only colours; the shading is set to Sky by the component.
    EXPECT_EQ(s.sky.shading, Shading::Sky);
    EXPECT_EQ(s.fogColor, Color(0.9f, 0.7f, 0.5f, 1));
    EXPECT_FLOAT_EQ(s.fogStart, 20);
    EXPECT_FLOAT_EQ(s.fogEnd, 90);
    EXPECT_EQ(s.lightDirection, Vec3(0, -1, 1));
    EXPECT_EQ(s.lightColor, Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(s.ambient, Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_FLOAT_EQ(s.groundHeight, -1.5f);
    EXPECT_FLOAT_EQ(s.shadowStrength, 0.6f);

    // What the renderer is handed follows.
    DrawList list;
    list.Build(scene(), {540, 960}, nullptr);
    EXPECT_EQ(list.sky.topColor, Color(0.1f, 0.2f, 0.5f, 1));
    EXPECT_EQ(list.fogColor, Color(0.9f, 0.7f, 0.5f, 1));
    // The settings keep the direction as written, (0, -1, 1), while the draw list holds it at unit
    // length: -1 / sqrt(2) = -0.7071.
    EXPECT_NEAR(list.lightDirection.y, -0.7071f, 1e-4f);
    EXPECT_FLOAT_EQ(list.fogEnd, 90);
}

TEST_F(EnvironmentTest, FieldsLeftOutKeepTheUsualLook) {
    const RenderSettings usual;
    ASSERT_TRUE(LoadLook(R"([{"type": "Environment", "fogEnd": 60}])").ok);
    Step();
    EXPECT_FLOAT_EQ(Settings().fogEnd, 60);
    // Fields missing from the file must match the untouched defaults, even though fogEnd beside
    // them was changed.
    EXPECT_FLOAT_EQ(Settings().fogStart, usual.fogStart);
    EXPECT_EQ(Settings().sky.color, usual.sky.color);
    EXPECT_EQ(Settings().sky.topColor, usual.sky.topColor);
    EXPECT_EQ(Settings().lightDirection, usual.lightDirection);
    EXPECT_EQ(Settings().ambient, usual.ambient);
}

TEST_F(EnvironmentTest, ASkyMaterialIsAlwaysDrawnAsSkyAndItsColorsCanBeOverridden) {
    ASSERT_TRUE(LoadLook(R"([{"type": "Environment", "skyTop": [0, 0, 1],
        "sky": {"name": "Dusk", "color": [1, 0, 0], "topColor": [0, 1, 0], "shading": "Lit"}}])")
                    .ok);
    Step();
    EXPECT_EQ(Settings().sky.name, "Dusk");
    // The file asks for Lit, but a sky material is given Sky shading whatever it says.
    EXPECT_EQ(Settings().sky.shading, Shading::Sky);
    // No skyBottom is given, so the material's own red stays; only the top colour is replaced.
    EXPECT_EQ(Settings().sky.color, Color(1, 0, 0, 1));
    EXPECT_EQ(Settings().sky.topColor, Color(0, 0, 1, 1))
        << "skyTop wins over the material's own, whatever the key order";
}

TEST_F(EnvironmentTest, AnInactiveEnvironmentWaitsUntilItsObjectIsActive) {
    // The second argument makes the object inactive in the file, so it does not wake with the
    // scene.
    ASSERT_TRUE(LoadLook(R"([{"type": "Environment", "fogStart": 7}])", false).ok);
    Step();
    EXPECT_FLOAT_EQ(Settings().fogStart, RenderSettings().fogStart);
    // Activating the object wakes the component, and its values are in the settings after the next
    // frame.
    scene().Objects()[0]->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(Settings().fogStart, 7);
}

TEST_F(EnvironmentTest, TheSkyCanBeSwappedWhileTheLevelRuns) {
    ASSERT_TRUE(LoadLook(R"([{"type": "Environment", "skyBottom": [1, 1, 1], "fogEnd": 80}])").ok);
    Step();
    auto* env = scene().Objects()[0]->GetComponent<Environment>();
    ASSERT_NE(env, nullptr);
    Material night;
    night.name = "Night";
    night.color = Color(0.1f, 0.1f, 0.2f, 1);
    night.topColor = Color(0, 0, 0.05f, 1);
    // Takes effect at once: the checks below read the settings without a step in between.
    env->SetSky(night);
    EXPECT_EQ(Settings().sky.name, "Night");
    EXPECT_EQ(Settings().sky.shading, Shading::Sky);
    env->fogEnd = 50;
    // Changing a field does nothing until Apply writes the component to the settings again. It
    // must write the swapped sky, not the one the file described.
    env->Apply();  // a later re-apply keeps the swapped sky
    EXPECT_EQ(Settings().sky.name, "Night");
    EXPECT_FLOAT_EQ(Settings().fogEnd, 50);

    // RenderSettings::SetSky on its own still works, and the next frame draws it.
    Material storm = night;
    storm.name = "Storm";
    storm.topColor = Color(0.3f, 0.3f, 0.3f, 1);
    // Goes past the component, straight to the settings. The Step after it shows that the
    // component does not write its own sky back every frame.
    Settings().SetSky(storm);
    Step();
    DrawList list;
    list.Build(scene(), {540, 960}, nullptr);
    EXPECT_EQ(list.sky.topColor, Color(0.3f, 0.3f, 0.3f, 1));
}

TEST_F(EnvironmentTest, BadValuesAreNamedAndNothingOfTheFileStays) {
    struct Case {
        const char* fields;
        // Only a part of the error text, found by searching, so the wording around it is free to
        // change.
        const char* message;
    } cases[] = {
        {R"("fogStart": "far")", "Environment: fogStart: expected a number, found a string"},
        {R"("skyTop": [1, 2])", "Environment: skyTop:"},
        {R"("sky": {"shading": "Glow"})", "shading: expected one of Lit Unlit Sky"},
        {R"("fog": 3)", "Environment: fog: unknown field"},
    };
    // The cases share one scene. That works because a failed load leaves no objects behind, which
    // the last check of the loop confirms for the next case.
    for (const Case& c : cases) {
        Log::Clear();
        // The fields go in right after the type, inside the same braces, so a case is written
        // without a leading or trailing comma.
        const LoadResult r = LoadLook(std::string(R"([{"type": "Environment", )") + c.fields + "}]");
        EXPECT_FALSE(r.ok) << c.fields;
        EXPECT_NE(Errors(r).find(c.message), std::string::npos) << c.fields << "\n got: " << Errors(r);
        EXPECT_TRUE(scene().Objects().empty()) << c.fields;
    }
}

// These values have the right types and load without error; only the rules about ranges, and about
// how fields relate, can catch them. Equal fog distances count as wrong too: the end must lie
// beyond the start.
TEST_F(EnvironmentTest, ValidationCatchesALookThatCannotBeDrawn) {
    struct Case {
        const char* fields;
        const char* message;  // empty: clean
    } cases[] = {
        {R"("fogStart": 10, "fogEnd": 80)", ""},
        {R"("fogStart": 80, "fogEnd": 80)", "fogEnd: must be beyond fogStart"},
        {R"("fogStart": -5)", "fogStart: must not be negative"},
        {R"("lightDirection": [0, 0, 0])", "lightDirection: must not be zero"},
        {R"("shadowStrength": 1.5)", "shadowStrength: must be from 0 to 1"},
    };
    for (const Case& c : cases) {
        // Here the loads succeed and leave an object behind, so each case needs its own scene;
        // otherwise the report would include the earlier cases. The scene is never stepped, so
        // validation works on the loaded fields alone.
        Scene s("rules", 0);
        const std::string text =
            std::string(R"({"objects": [{"name": "Look", "components": [{"type": "Environment", )") +
            c.fields + "}]}]}";
        ASSERT_TRUE(
            LoadSceneText(text, "look.json", s, AssetPaths::At(RUNSHOT_SOURCE_DIR "/tests/io/fixtures")).ok);
        SetupReport report;
        ValidateScene(s, "look.json", report);
        std::string lines;
        for (const auto& l : report.Lines()) lines += l + "\n";
        // An empty message marks the good case, which must give a clean report. It needs its own
        // branch because searching for an empty text would succeed in any report.
        if (std::string(c.message).empty())
            EXPECT_TRUE(report.Clean()) << c.fields << ": " << lines;
        else
            EXPECT_NE(lines.find(c.message), std::string::npos) << c.fields << "\n got: " << lines;
    }
}

}  // namespace
}  // namespace rs
