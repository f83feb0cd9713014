// Every template the game ships loads cleanly and meets its set-up rules, whether or not a level
// places it yet.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Scene.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneLoader.h"
#include "platform/io/SceneValidator.h"
#include "platform/io/SetupReport.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

TEST(ShippedTemplatesTest, EachTemplateLoadsAndMeetsItsRules) {
    Services::InstallInMemory();
    const AssetPaths paths = AssetPaths::FromEnvironment();
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(paths.root / "templates")) {
        const std::string name = entry.path().stem().string();
        Scene scene("check", -1);
        scene.BlockWaking();  // look at the set-up only; nothing runs
        const std::string text = R"({"objects": [{"template": ")" + name + R"("}]})";
        const LoadResult loaded = LoadSceneText(text, "placing " + name, scene, paths);
        ASSERT_TRUE(loaded.ok) << name << ": " << (loaded.errors.empty() ? "" : loaded.errors.front());
        SetupReport report;
        ValidateScene(scene, "templates/" + name + ".json", report);
        // Rules that look at the level as a whole (one game manager, what a runner needs) belong to
        // scenes.
        for (const auto& line : report.Lines()) EXPECT_NE(line.find(": a level "), std::string::npos) << line;
        ++seen;
    }
    EXPECT_GE(seen, 20);
}

}  // namespace
}  // namespace rs
