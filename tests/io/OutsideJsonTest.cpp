// JSON from outside the program (scene files, templates, tuning files and documents, text assets):
// too deep, too large, or not a regular file is refused with a clear message, never a crash or hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "game/level/GameSpecs.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/JsonFile.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SceneLoader.h"
#include "platform/io/TextAsset.h"
#include "platform/services/FileTuningConfig.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

// Gives well-formed JSON, so depth is its only fault: Nested(2) is "[[]]", and Nested(60000) is
// 120000 characters.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(OutsideJsonTest, EveryReaderRefusesADocumentNestedTooDeep) {
    const std::string deep = Nested(60000);  // 120 KB
    const std::string deepSpecs = R"({"miniGamePowers": )" + deep + "}";
    // The wrapper adds 20 characters, so 120020 / 1000 gives 120. This guards the test's own input
    // against coming out short.
    ASSERT_EQ(deepSpecs.size() / 1000, 120u);

    nlohmann::json j;
    std::string error;
    EXPECT_FALSE(JsonFile::Parse(deepSpecs, j, error));
    EXPECT_NE(error.find("nested deeper than 256"), std::string::npos) << error;
    // The same brackets inside a string value must pass, so the depth check has to know where
    // strings begin and end.
    EXPECT_TRUE(JsonFile::Parse(R"({"a": ")" + deep + R"("})", j, error))
        << "brackets in a string do not nest";
    // Exactly the limit is accepted; only deeper text is refused.
    EXPECT_TRUE(JsonFile::Parse(Nested(JsonFile::kMaxDepth), j, error)) << error;

    GameSpecs specs;
    const RecordResult r = ReadPlainRecord(deepSpecs, specs);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("nested deeper"), std::string::npos) << r.error;

    test::TempFolder dir;
    dir.Write("tuning.json", R"({"Speed": 6, "GameSpecs": )" + deepSpecs + "}");
    // Cleared so that the message found below can only come from this tuning file.
    Log::Clear();
    FileTuningConfig tuning(dir / "tuning.json");
    EXPECT_TRUE(tuning.Silent());
    EXPECT_TRUE(Log::Contains("nested deeper")) << testing::PrintToString(Log::Lines());

    Scene scene("deep", 0);
    scene.BlockWaking();
    // The component type "X" is registered nowhere here, yet the first error is about depth:
    // nesting is judged before the content is looked at.
    const LoadResult loaded =
        LoadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "X", "v": )" + deep + "}]}]}",
                      "deep.json", scene, AssetPaths::At(dir.path()));
    EXPECT_FALSE(loaded.ok);
    ASSERT_FALSE(loaded.errors.empty());
    EXPECT_NE(loaded.errors[0].find("deep.json: arrays and objects are nested deeper"), std::string::npos)
        << loaded.errors[0];
}

TEST(OutsideJsonTest, TemplatesPlacedInsideEachOtherTooDeepAreRefused) {
    test::TempFolder assets;
    std::filesystem::create_directories(assets / "templates");
    constexpr int kChain = 3000;  // each places the next: thousands of files read inside each other
    // T0 places T1, and so on up to T2999, which places T3000, the leaf that ends the chain.
    for (int i = 0; i < kChain; ++i)
        std::ofstream(assets / ("templates/T" + std::to_string(i) + ".json"))
            << R"({"name": "T)" << i << R"(", "children": [{"template": "T)" << i + 1 << R"("}]})";
    std::ofstream(assets / ("templates/T" + std::to_string(kChain) + ".json")) << R"({"name": "Leaf"})";

    Scene scene("chain", 0);
    scene.BlockWaking();
    const LoadResult r = LoadSceneText(R"({"objects": [{"template": "T0"}]})", "chain.json", scene,
                                       AssetPaths::At(assets.path()));
    EXPECT_FALSE(r.ok);
    std::string all;
    for (const auto& e : r.errors) all += e + "\n";
    // T0 is the first level, so T32 is the 33rd and the first one past the limit.
    EXPECT_NE(all.find("template 'T32' is placed 33 templates deep (from 'T0'); at most 32 are allowed"),
              std::string::npos)
        << all.substr(0, 2000);
    // The levels that were within the limit are not kept either.
    EXPECT_TRUE(scene.Objects().empty());

    // A chain within the limit loads.
    Scene shallow("shallow", 0);
    shallow.BlockWaking();
    // T2990 to T3000 is a chain of 11 templates, well under 32, taken from the same files.
    const LoadResult ok = LoadSceneText(R"({"objects": [{"template": "T2990"}]})", "shallow.json", shallow,
                                        AssetPaths::At(assets.path()));
    EXPECT_TRUE(ok.ok) << (ok.errors.empty() ? "" : ok.errors[0]);
}

TEST(OutsideJsonTest, OnlyRegularFilesAreOpened) {
    test::TempFolder dir;
    std::filesystem::create_directories(dir / "tuning");
    // A named pipe sits where the text asset "GameSpecs" is looked for, and a second one stands in
    // for a scene or tuning file.
    ASSERT_EQ(mkfifo((dir / "tuning/GameSpecs.json").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);

    // Each would wait forever for a writer if it opened the pipe as a file.
    std::string text, error;
    EXPECT_FALSE(JsonFile::ReadText(dir / "pipe.json", text, error));
    EXPECT_EQ(error, "not a regular file (a pipe or a device?)");
    // Reading this device never reaches an end, so a size check after reading would come too late.
    EXPECT_FALSE(JsonFile::ReadText("/dev/zero", text, error));
    EXPECT_FALSE(JsonFile::ReadText("/dev/null", text, error));

    Scene scene("pipe", 0);
    const LoadResult r = LoadSceneFile(dir / "pipe.json", scene, AssetPaths::At(dir.path()));
    EXPECT_FALSE(r.ok);

    // Drops earlier lines, so the message must come from the tuning reader and not from the scene
    // load above.
    Log::Clear();
    FileTuningConfig tuning(dir / "pipe.json");
    EXPECT_TRUE(tuning.Silent());
    EXPECT_TRUE(Log::Contains("not a regular file"));

    // The asset folder is taken from the environment. The variable is set only around the call and
    // removed before the checks, so a failure cannot leave it behind for other tests.
    setenv("RUNSHOT_ASSETS", dir.path().c_str(), 1);
    TextAsset asset;
    const bool loaded = LoadTextAsset("GameSpecs", asset, error);
    unsetenv("RUNSHOT_ASSETS");
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

    // One byte over the limit. The text is only spaces, but the error expected is the one about
    // size.
    dir.Write("big.json", std::string(kMaxTextAssetBytes + 1, ' '));
    // Moved to where the asset "Big" is looked for.
    std::filesystem::rename(dir / "big.json", dir / "tuning/Big.json");
    setenv("RUNSHOT_ASSETS", dir.path().c_str(), 1);
    const bool big = LoadTextAsset("Big", asset, error);
    unsetenv("RUNSHOT_ASSETS");
    EXPECT_FALSE(big);
    EXPECT_NE(error.find("larger than 4 MB"), std::string::npos) << error;
}

}  // namespace
}  // namespace rs
