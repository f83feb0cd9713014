// The complete example of docs/scene-format.md loads and passes validate as it is written there.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/core/Scene.h"
#include "platform/io/SceneLoader.h"
#include "platform/io/SceneValidator.h"
#include "platform/render/Text3D.h"
#include "tests/services/TempFolder.h"

namespace rs {
namespace {

TEST(SceneFormatDocTest, TheCompleteExampleLoadsAndValidatesCleanly) {
    std::ifstream in(RUNSHOT_SOURCE_DIR "/docs/scene-format.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    // The search starts at this heading, so json blocks earlier in the document are not taken for
    // files of the example, and a renamed heading stops the test here.
    const std::size_t section = doc.find("## A complete example");
    ASSERT_NE(section, std::string::npos);
    // Each file of the example: "`assets/KIND/NAME.json`:" and the json block after it.
    const std::regex file(R"(`assets/((templates|scenes)/[A-Za-z0-9_-]+\.json)`:\s*```json\n([\s\S]*?)```)");
    test::TempFolder assets;
    std::filesystem::create_directories(assets / "templates");
    std::filesystem::create_directories(assets / "scenes");
    std::vector<std::string> scenes;
    for (std::sregex_iterator it(doc.begin() + static_cast<long>(section), doc.end(), file), end; it != end;
         ++it) {
        // For "assets/scenes/level1.json" group 1 is "scenes/level1.json", group 2 is "scenes" and
        // group 3 is the text between the fences, so the file keeps its relative place under the
        // temporary folder and its stem "level1" joins the list.
        assets.Write((*it)[1], (*it)[3]);
        if ((*it)[2] == "scenes") scenes.push_back(std::filesystem::path((*it)[1].str()).stem());
    }
    // Comparing the whole list also catches a pattern that matched nothing, which would leave no
    // example to check.
    ASSERT_EQ(scenes, std::vector<std::string>{"level1"});
    const AssetPaths paths = AssetPaths::At(assets.path());
    const SetupReport report = ValidateFiles(scenes, paths);
    std::string lines;
    for (const auto& l : report.Lines()) lines += l + "\n";
    EXPECT_TRUE(report.Clean()) << lines;

    Scene scene("level1", 1);
    // Waking is blocked before the load, so the object is looked at as the file describes it.
    scene.BlockWaking();
    const LoadResult r = LoadSceneFile(paths.SceneFile("level1"), scene, paths);
    ASSERT_TRUE(r.ok);
    const Object* light = scene.Find("Light");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(SetupReport::PathOf(*light), "Level/Beacon (1)/Post/Light")
        << "the override reached into the copy";
}

}  // namespace
}  // namespace rs
