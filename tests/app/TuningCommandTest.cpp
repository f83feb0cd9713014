// The tuning keys as a designer meets them: the page that lists them is the game's own table, and
// a misspelt key is said by `validate` and when the game starts, with the key that was meant.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/TuningKeys.h"
#include "services/TempFolder.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

TEST(TuningCommandTest, ThePageOfTuningKeysIsTheGamesTableAsItStands) {
    const auto page = test::RunRunshot("tuning --markdown");
    ASSERT_EQ(page.exitCode, 0);
    EXPECT_EQ(page.output, test::TempFolder::Read(RUNSHOT_SOURCE_DIR "/docs/tuning.md"))
        << "docs/tuning.md is out of date: runshot tuning --markdown > docs/tuning.md";

    const auto listed = test::RunRunshot("tuning --json");
    ASSERT_EQ(listed.exitCode, 0);
    const nlohmann::json keys = nlohmann::json::parse(listed.output, nullptr, false);
    ASSERT_TRUE(keys.is_array());
    ASSERT_EQ(keys.size(), Tuning::Table().size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TuningKey& row = Tuning::Table()[i];
        EXPECT_EQ(keys[i]["key"], row.name);
        if (row.kind == TuningKind::Document)
            EXPECT_FALSE(keys[i]["members"].empty()) << row.name;
        else
            EXPECT_EQ(keys[i]["default"], row.fallback) << row.name;
    }
}

TEST(TuningCommandTest, AMisspeltKeyIsSaidByValidateAndAtTheStartWithTheKeyMeant) {
    const auto data = test::FreshDataDir("typo");
    const std::string file =
        test::WriteFile(data.path(), "tuning.json", R"({"StartFireRat": 2, "Speed": 5})");
    const std::string said = file + ": StartFireRat: not a tuning key (did you mean 'StartFireRate'?)";
    const std::string dir = "--data-dir " + data.string();

    // validate checks the tuning file the game would read: the data folder's, or --tuning's.
    for (const std::string& args : {dir + " validate", "--tuning " + file + " validate"}) {
        SCOPED_TRACE(args);
        const auto checked = test::RunRunshot(args, true);
        EXPECT_EQ(checked.exitCode, 1) << checked.output;
        EXPECT_NE(checked.output.find(said), std::string::npos) << checked.output;
        EXPECT_NE(checked.output.find("1 fault(s)"), std::string::npos) << checked.output;
    }
    // The game says it as it starts, once, and plays by the defaults.
    const auto played = test::RunRunshot(dir + " simulate --seconds 0.5", true);
    EXPECT_EQ(played.exitCode, 0) << played.output;
    const std::size_t at = played.output.find(said);
    EXPECT_NE(at, std::string::npos) << played.output;
    EXPECT_EQ(played.output.find(said, at + 1), std::string::npos) << "said once";

    test::WriteFile(data.path(), "tuning.json", R"({"StartFireRate": 2})");
    const auto clean = test::RunRunshot(dir + " validate", true);
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    test::WriteFile(data.path(), "tuning.json", R"([1, 2])");
    const auto notObject = test::RunRunshot(dir + " validate", true);
    EXPECT_EQ(notObject.exitCode, 1);
    EXPECT_NE(notObject.output.find("expected a JSON object of tuning key to value"), std::string::npos);
}

}  // namespace
}  // namespace rs
