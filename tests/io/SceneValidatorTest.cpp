#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/level/Tags.h"
#include "platform/core/NameSet.h"
#include "platform/core/Scene.h"
#include "platform/io/SceneLoader.h"
#include "platform/io/SceneValidator.h"
#include "tests/io/FixtureComponents.h"
#include "tests/services/TempFolder.h"

namespace rs {
namespace {

// Kept as a string because the tests also join it into file arguments and a shell command.
const std::string kFixtures = RUNSHOT_SOURCE_DIR "/tests/io/fixtures";

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

TEST(SceneValidatorTest, RulesReportTheirComponentsPlaceAndSeeTheScene) {
    const AssetPaths paths = AssetPaths::At(kFixtures);
    Scene scene("rules", 0);
    scene.BlockWaking();
    const char* text = R"({"objects": [
        {"name": "Level", "children": [
          {"name": "Gate", "components": [{"type": "TestHealth", "lives": 0}]},
          {"name": "Gun", "active": false, "components": [{"type": "TestSpawner"}]}
        ]}]})";
    // A scene with zero lives and no waves still loads: the loader checks names and types, while
    // the limits belong to the rules run next.
    ASSERT_TRUE(LoadSceneText(text, "rules.json", scene, paths).ok);
    SetupReport report;
    ValidateScene(scene, "rules.json", report);
    // "Gun" is inactive and is checked all the same. Its last line concerns the whole scene, which
    // has no object tagged "Player", and is reported at the component that needs one.
    EXPECT_EQ(Joined(report.Lines()),
              "rules.json: Level/Gate: TestHealth: lives: needs at least one life\n"
              "rules.json: Level/Gun: TestSpawner: waves: needs at least 1 entry, has 0\n"
              "rules.json: Level/Gun: TestSpawner: shot: names no template\n"
              "rules.json: Level/Gun: TestSpawner: the scene has no object tagged \"Player\" to aim at\n");
}

TEST(SceneValidatorTest, TheSceneListRunsLoaderChecksRulesAndListRules) {
    const AssetPaths paths = AssetPaths::At(kFixtures);
    // The fixture list holds two sound scenes: only the list is short.
    EXPECT_EQ(Joined(ValidateFiles({}, paths).Lines()),
              "scenes.json: scenes: the random level order needs at least 5 scenes, the list has 2\n");
    // Named files: a set-up fault, a loader fault and a missing file, each on its own line.
    const SetupReport named =
        ValidateFiles({"faulty", kFixtures + "/templates/CycleA.json", "level", "nowhere"}, paths);
    // An argument may be a scene name or the path of a file. "level" is sound and adds no line,
    // and the missing file at the end does not stop the others from being reported.
    EXPECT_EQ(Joined(named.Lines()),
              "scenes/faulty.json: Level/Gate: TestHealth: lives: needs at least one life\n"
              "templates/CycleA.json: a scene file is {\"objects\": [...]}, found keys children, name (a "
              "template file?)\n"
              "scenes/nowhere.json: no such file\n");
}

// A misspelt texture, sprite, mesh, pool tag or tag is named with its place; a pooled template's
// fault is reported once, under its own file, however many scenes use it.
TEST(SceneValidatorTest, DesignerStringsAreCheckedAgainstWhatExists) {
    test::TempFolder assets;
    std::filesystem::create_directories(assets / "templates");
    std::filesystem::create_directories(assets / "scenes");
    assets.Write("templates/Shot.json", R"({"name": "Shot", "tag": "Bulett"})");
    const AssetPaths paths = AssetPaths::At(assets.path());
    struct Case {
        const char* what;
        const char* object;  // the one object of the scene
        std::string line;
    };
    // Tags and pool tags are checked against the names the engine and the game declare, whichever
    // they are: a tag the game adds changes what the message lists, not whether it is right.
    const Case cases[] = {
        {"texture",
         R"("components": [{"type": "MeshRenderer", "materials": [{}, {"mainTexture": "chekcer"}]}])",
         "scenes/t.json: A: MeshRenderer: materials[1]: mainTexture: unknown texture \"chekcer\" (known: "
         "\"checker\", \"stripes\", \"grid\", \"bar\"; \"\" for none)"},
        {"sprite", R"("components": [{"type": "Image", "sprite": "cirle"}])",
         "scenes/t.json: A: Image: sprite: unknown sprite \"cirle\" (known: \"rounded\", \"square\""},
        {"mesh", R"("components": [{"type": "MeshRenderer", "mesh": "Bulet"}])",
         "scenes/t.json: A: MeshRenderer: mesh: unknown mesh \"Bulet\" (the meshes are Box, Cylinder, "
         "Sphere"},
        {"pool tag",
         R"("components": [{"type": "ObjectPooler", "pools": [{"tag": "Bulet", "template": "Shot", "poolSize": 1}]}])",
         "scenes/t.json: A: ObjectPooler: pools[0]: tag: " + PoolTagNames().Unknown("Bulet")},
        {"tag", R"("tag": "Playr")", "scenes/t.json: A: tag: " + TagNames().Unknown("Playr")},
    };
    for (const Case& c : cases) {
        assets.Write("scenes/t.json", std::string(R"({"objects": [{"name": "A", )") + c.object + "}]}");
        const std::string lines = Joined(ValidateFiles({"t"}, paths).Lines());
        EXPECT_NE(lines.find(c.line), std::string::npos) << c.what << "\n" << lines;
    }
    const char* usesShot =
        R"({"objects": [{"name": "A", "components": [{"type": "TestSpawner", "shot": "Shot"}]}]})";
    assets.Write("scenes/a.json", usesShot);
    assets.Write("scenes/b.json", usesShot);
    const std::vector<std::string> lines = ValidateFiles({"a", "b"}, paths).Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "templates/Shot.json: Shot: tag: " + TagNames().Unknown("Bulett")),
              1)
        << Joined(lines);
}

TEST(SceneValidatorTest, TheCommandPrintsOneLinePerFaultAndExitsNonZeroOnAny) {
    struct Case {
        std::string args;
        int exitCode;
        const char* shows;
    };
    const Case cases[] = {
        {kFixtures + "/plain/empty.json", 0, "validate: no faults in 1 file(s)"},
        // The command knows only the game's components, not the tests' ones.
        {kFixtures + "/scenes/boot.json " + kFixtures + "/plain/empty.json", 1,
         "scenes/boot.json: Boot: TestHealth: unknown component type"},
        {kFixtures + "/scenes/boot.json", 1, "validate: 1 fault(s) in 1 file(s)"},
        {"--json " + kFixtures + "/scenes/boot.json", 1,
         R"("fault": "Boot: TestHealth: unknown component type",
      "file": "scenes/boot.json")"},
        {"--json " + kFixtures + "/plain/empty.json", 0, R"("clean": true)"},
        // Counts that would make the game run out of memory or time: refused before anyone plays.
        {kFixtures + "/plain/hostile-counts.json", 1,
         "plain/hostile-counts.json: Pools: ObjectPooler: pools[0]: poolSize: 2147483647 is outside the "
         "field's "
         "range, 0 to 1000"},
        {kFixtures + "/plain/hostile-counts.json", 1, "validate: 3 fault(s) in 1 file(s)"},
    };
    for (const auto& c : cases) {
        const std::string command =
            "RUNSHOT_ASSETS=" + kFixtures + " " RUNSHOT_BINARY " validate " + c.args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        std::array<char, 512> buf{};
        while (fgets(buf.data(), static_cast<int>(buf.size()), pipe)) out += buf.data();
        const int status = pclose(pipe);
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.shows), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace rs
