// Where the game's files are found and how they are read: one lookup (the environment, else beside
// the executable as a build tree or an install lays them out) and one reading seam that a host
// can serve from somewhere that is not a folder at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/Engine.h"
#include "platform/io/AssetFiles.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/io/TextAsset.h"
#include "services/TempFolder.h"
#include "tests/io/FixtureComponents.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

// RUNSHOT_ASSETS and the executable's folder as a test sets them, put back when it ends.
class Surroundings {
  public:
    Surroundings() {
        if (const char* old = std::getenv("RUNSHOT_ASSETS")) old_ = old;
        hadOld_ = std::getenv("RUNSHOT_ASSETS") != nullptr;
        unsetenv("RUNSHOT_ASSETS");
    }
    ~Surroundings() {
        if (hadOld_)
            setenv("RUNSHOT_ASSETS", old_.c_str(), 1);
        else
            unsetenv("RUNSHOT_ASSETS");
        AssetPaths::SetExecutableFolder({});
        AssetFiles::UseReader(nullptr);
    }
    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;

  private:
    std::string old_;
    bool hadOld_ = false;
};

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
}

TEST(AssetFilesTest, AssetsAreFoundBesideTheExecutableOfABuildTreeOrAnInstallUnlessTheEnvironmentSays) {
    const Surroundings restore;
    const test::TempFolder top("lookup");
    const fs::path bin = top / "bin";
    fs::create_directories(bin);
    AssetPaths::SetExecutableFolder(bin);
    // Nothing anywhere: the build tree's place is named, so a message can say where it looked.
    EXPECT_EQ(AssetPaths::FromEnvironment().root, bin / "assets");

    const fs::path installed = top / "share" / "runshot";
    Touch(installed / "assets" / "scenes.json");
    Touch(installed / "fonts" / "Font.ttf");
    EXPECT_EQ(AssetPaths::FromEnvironment().root, installed / "assets");
    EXPECT_EQ(AssetPaths::FromEnvironment().ShippedFile("fonts/Font.ttf"), installed / "fonts" / "Font.ttf");

    Touch(bin / "assets" / "scenes.json");  // a build tree: its own folder's assets win
    EXPECT_EQ(AssetPaths::FromEnvironment().root, bin / "assets");
    // A font that is not beside this assets folder is still found where the game was installed.
    EXPECT_EQ(AssetPaths::FromEnvironment().ShippedFile("fonts/Font.ttf"), installed / "fonts" / "Font.ttf");

    setenv("RUNSHOT_ASSETS", (top / "mine").c_str(), 1);
    EXPECT_EQ(AssetPaths::FromEnvironment().root, top / "mine");
    EXPECT_EQ(AssetPaths::FromEnvironment().ShippedFile("fonts/Font.ttf"), installed / "fonts" / "Font.ttf");
}

TEST(AssetFilesTest, ThisProcessFindsTheShippedAssetsThroughItsOwnLocation) {
    const Surroundings restore;
    const fs::path exe = AssetPaths::ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(fs::exists(exe / fs::read_symlink("/proc/self/exe").filename()));
    EXPECT_TRUE(fs::exists(AssetPaths::FromEnvironment().SceneList()));
}

TEST(AssetFilesTest, AHostsReaderServesEveryFileOfASceneFromWhereNoFolderIs) {
    const Surroundings restore;
    // A package in memory: the fixture scenes, their templates and a tuning document, under a
    // name that is no folder on the disk.
    const fs::path fixtures = RUNSHOT_SOURCE_DIR "/tests/io/fixtures";
    const fs::path package = "/no-such-package/assets";
    std::map<fs::path, std::string> files;
    for (const char* name : {"scenes.json", "scenes/boot.json", "scenes/level.json", "templates/Turret.json",
                             "templates/Gun.json", "templates/Shot.json"})
        files[package / name] = test::TempFolder::Read(fixtures / name);
    files[package / "tuning" / "Words.json"] = R"({"hello": 1})";
    std::vector<fs::path> asked;
    AssetFiles::UseReader([&](const fs::path& file, std::string& out, std::string& error, std::uintmax_t) {
        asked.push_back(file);
        const auto it = files.find(file);
        if (it == files.end()) {
            error = "no such file";
            return false;
        }
        out = it->second;
        return true;
    });
    Engine engine;
    const AssetPaths paths = AssetPaths::At(package);
    ASSERT_EQ(FillSceneList(engine, paths), 2);
    ASSERT_TRUE(engine.LoadSceneNow(1));
    EXPECT_NE(engine.ActiveScene()->Find("Player"), nullptr);
    EXPECT_NE(engine.ActiveScene()->FindTemplate("Turret"), nullptr);
    EXPECT_TRUE(std::count(asked.begin(), asked.end(), package / "templates" / "Turret.json"));

    setenv("RUNSHOT_ASSETS", package.c_str(), 1);
    TextAsset text;
    std::string error;
    ASSERT_TRUE(LoadTextAsset("Words", text, error)) << error;
    EXPECT_EQ(text.text, R"({"hello": 1})");
    EXPECT_FALSE(LoadTextAsset("Missing", text, error));
    EXPECT_NE(error.find("text asset 'Missing' not found"), std::string::npos) << error;
}

}  // namespace
}  // namespace rs
