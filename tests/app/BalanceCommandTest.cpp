// runshot balance plays every combination of the values asked from a fresh start, each in a
// process of its own, and writes a table and a plot of what came of it.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <map>
#include <sstream>

#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;

// Runs the balance command as a separate process and judges it by its exit code, its printed text
// and the files it leaves in the --out folder. ReadCsv splits table.csv into rows of text cells,
// so that the tests find a column by its position, with the header as row 0. It cuts at every
// comma without regard for quotes, drops an empty last cell and turns an empty line into a row
// with no cells. The first test checks one line of the table against a simulate run of its own,
// and the others cover refused arguments and the choice of players.
std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(test::TempFolder::Read(file));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, ',');) cells.push_back(cell);
        rows.push_back(std::move(cells));
    }
    return rows;
}

TEST(BalanceCommandTest, EveryCombinationIsPlayedFromAFreshStartAndWrittenAsATableAndAPlot) {
    const auto out = test::FreshDataDir("balance");
    const auto r = test::RunRunshot(
        "balance --levels 2 --vary StartFireRate=1,2 --vary Speed=4,5 --out " + out.string(), true);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto rows = ReadCsv(out / "table.csv");
    // Two values for each of two keys make 4 combinations, each played for 2 levels: 8 lines and
    // the header, 9 rows in all.
    ASSERT_EQ(rows.size(), 1u + 4 * 2) << "a line per combination and level";
    ASSERT_GE(rows[0].size(), 6u);
    EXPECT_EQ(rows[0][0], "StartFireRate");
    EXPECT_EQ(rows[0][1], "Speed");
    EXPECT_EQ(rows[0][2], "player");
    EXPECT_EQ(rows[0][4], "level");
    std::map<std::string, std::vector<std::string>> firstLevel;  // "rate speed" -> its level 1 line
    // Starts at 1 to pass over the header. Lines with equal values would share a key, so a map of
    // 4 entries also shows that the four combinations are distinct.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i][4] == "1") firstLevel[rows[i][0] + " " + rows[i][1]] = rows[i];
    ASSERT_EQ(firstLevel.size(), 4u);

    // Each run is the one a player would get from simulate with that tuning, on fresh progress.
    const std::size_t shots = 7;  // the column of the shots
    ASSERT_EQ(rows[0][shots], "shots");
    const auto data = test::FreshDataDir("balance-check");
    const std::string tuning = test::WriteFile(data.path(), "t.json", R"({"StartFireRate": 2, "Speed": 5})");
    // The balance run above names no seed, so the comparison below expects its default play to
    // match seed 1.
    const json alone =
        test::RunForState(data / "d", "--tuning " + tuning + " simulate --autoplay --levels 2 --seed 1");
    ASSERT_TRUE(alone.contains("levels"));
    EXPECT_EQ(firstLevel["2 5"][shots], std::to_string(alone["levels"][0]["shots"].get<int>()));
    // Speed stays at 4 on both sides, so only the fire rate differs. The cells are compared as
    // numbers because as text "9" would come after "10".
    EXPECT_GT(std::stoi(firstLevel["2 4"][shots]), std::stoi(firstLevel["1 4"][shots]))
        << "twice the fire rate fires more";

    int w = 0, h = 0, n = 0;
    unsigned char* plot = stbi_load((out / "plot.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(plot, nullptr);
    stbi_image_free(plot);
    EXPECT_GT(w, 500);
    EXPECT_GT(h, 400);
    // The table of the means names every combination.
    for (const char* name : {"StartFireRate=1 Speed=4", "StartFireRate=2 Speed=5"})
        EXPECT_NE(r.output.find(name), std::string::npos) << r.output;
}

TEST(BalanceCommandTest, KeysAndValuesItCannotTryAreRefusedBeforeAnythingRuns) {
    const auto out = test::FreshDataDir("balance-bad");
    const struct {
        const char* vary;
        const char* said;
    } cases[] = {
        {"StartFireRat=1,2", "StartFireRat: not a tuning key (did you mean 'StartFireRate'?)"},
        {"GameSpecs=1", "a document, not a number"},
        {"Speed=fast", "'fast' is not a number"},
        {"Speed=4,", "'' is not a number"},
        {"Speed=1e9", "outside its range"},
        {"EffectAmountByPower=0.5", "not a whole number"},
        {"Speed", "--vary takes KEY=v1,v2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vary);
        const auto r = test::RunRunshot(
            std::string("balance --levels 1 --vary ") + c.vary + " --out " + (out / "o").string(), true);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    // Every case names the same folder, so one look after the loop shows that none of them got as
    // far as making it.
    EXPECT_FALSE(std::filesystem::exists(out / "o"));
    EXPECT_EQ(
        test::RunRunshot("balance --levels 1 --players idle,cheater --out " + (out / "o").string()).exitCode,
        2);
}

// The players of the skill table: the same levels, shopping alike, steered three ways.
TEST(BalanceCommandTest, ThePlayersOfTheSkillTableArePlayedSideBySide) {
    // An older simulate cannot steer these players, so the test is skipped there rather than
    // failed; GTEST_SKIP leaves the test at once.
    if (test::RunRunshot("simulate --help").output.find("--player") == std::string::npos)
        GTEST_SKIP() << "this build's simulate has no --player (the idle and wander players)";
    const auto out = test::FreshDataDir("balance-players");
    const auto r =
        test::RunRunshot("balance --levels 2 --players idle,wander,bot --out " + out.string(), true);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto rows = ReadCsv(out / "table.csv");
    ASSERT_EQ(rows.size(), 1u + 3 * 2);
    std::map<std::string, int> lines;
    // Without --vary no key columns come first, so the player is in column 0 here and not in
    // column 2 as above. Counting per name leaves the order of the lines free.
    for (std::size_t i = 1; i < rows.size(); ++i) ++lines[rows[i][0]];
    EXPECT_EQ(lines, (std::map<std::string, int>{{"bot", 2}, {"idle", 2}, {"wander", 2}}));
}

}  // namespace
}  // namespace rs
