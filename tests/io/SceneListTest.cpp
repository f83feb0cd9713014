/*
 * Checks how the names in scenes.json become scenes that an engine can load by index. One test
 * feeds ReadSceneList faulty lists from a temporary folder and compares the names it returns with
 * the fault lines it adds to the caller's vector. The other fills an engine from the fixture list
 * and loads a good and a missing scene; it clears the shared log first because it reads it at the
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/io/SceneList.h"
#include "tests/io/FixtureComponents.h"

namespace rs {
namespace {

const AssetPaths kFixtures = AssetPaths::At(RUNSHOT_SOURCE_DIR "/tests/io/fixtures");

TEST(SceneListTest, BadNamesAndRepeatsAreFaultsAndLeftOut) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("runshot_list_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "scenes.json") << R"({"scenes": ["boot", "../secret", "boot", 3, "level1"]})";
    std::vector<std::string> errors;
    // Index 1 breaks the character rule, index 2 repeats index 0 and index 3 is a number, so two
    // of the five entries remain, in list order.
    EXPECT_EQ(ReadSceneList(AssetPaths::At(dir), errors), (std::vector<std::string>{"boot", "level1"}));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(
        errors[0],
        "scenes.json: scenes[1]: expected a scene name of letters, digits, '_' and '-', found \"../secret\"");
    EXPECT_EQ(errors[1], "scenes.json: scenes[2]: 'boot' is listed twice");
    std::ofstream(dir / "scenes.json") << R"({"scenes": "boot"})";
    errors.clear();
    EXPECT_TRUE(ReadSceneList(AssetPaths::At(dir), errors).empty());
    EXPECT_EQ(errors, std::vector<std::string>{"scenes.json: expected {\"scenes\": [\"name\", ...]}"});
    std::filesystem::remove_all(dir);
}

TEST(SceneListTest, TheEngineLoadsListedScenesByIndexAndABadSceneStaysEmpty) {
    Log::Clear();
    Engine engine;
    ASSERT_EQ(FillSceneList(engine, kFixtures), 2);
    // The fixture list takes indexes 0 and 1, so this entry gets index 2. Adding it succeeds
    // although its file is missing; the fault shows only when it is loaded.
    engine.AddScene(MakeSceneEntry("nowhere", kFixtures));
    ASSERT_EQ(engine.SceneCount(), 3);
    EXPECT_EQ(engine.SceneAt(1)->name, "level");

    ASSERT_TRUE(engine.LoadSceneNow(1));
    Object* player = engine.ActiveScene()->Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->GetComponent<fixture::Health>()->IsAwake());
    EXPECT_NE(engine.ActiveScene()->FindTemplate("Turret"), nullptr);

    EXPECT_FALSE(engine.LoadSceneNow(2));
    // A failed load still leaves an active scene, but nothing of the level loaded before is in it.
    EXPECT_TRUE(engine.ActiveScene()->Objects().empty());
    EXPECT_TRUE(Log::Contains("scenes/nowhere.json: no such file"));
}

}  // namespace
}  // namespace rs
