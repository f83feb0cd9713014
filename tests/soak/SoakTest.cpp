// A long autoplayed run: a hundred levels in a row without a sanitizer report, and the memory the
// game holds at level 100 against level 10.
#include <gtest/gtest.h>

#include <cstdio>

#include "soak/ProgressLines.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

// The sanitizers' bookkeeping (freed blocks kept in quarantine, shadow memory) holds memory of its
// own, so only the plain build is held to the memory figure; both play the hundred levels.
constexpr int kLevels = 100;
constexpr long kAllowedGrowthKiB = 5 * 1024;

TEST(SoakTest, AHundredLevelsInARowHoldNoMoreMemoryAtTheEndThanAtLevelTen) {
    const auto data = test::FreshDataDir("soak");
    const auto r =
        test::RunRunshot("--data-dir " + data.string() +
                             " simulate --autoplay --seed 3 --progress --levels " + std::to_string(kLevels),
                         true);
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 20000 ? r.output.size() - 20000 : 0);
    long atTen = 0, atEnd = 0;
    int won = 0;
    for (const auto& line : test::ProgressLines(r.output)) {
        if (line["event"] != "won") continue;
        won = line["won"].get<int>();
        if (won == 10) atTen = line["residentKiB"].get<long>();
        if (won == kLevels) atEnd = line["residentKiB"].get<long>();
    }
    ASSERT_EQ(won, kLevels) << "every level is won";
    ASSERT_GT(atTen, 0);
    std::printf("resident memory: %ld KiB at level 10, %ld KiB at level %d (%+ld KiB)%s\n", atTen, atEnd,
                kLevels, atEnd - atTen, test::kSanitized ? ", sanitizers built in" : "");
    if (!test::kSanitized) {
        EXPECT_LE(atEnd - atTen, kAllowedGrowthKiB) << "the game grows as it plays";
    }
}

}  // namespace
}  // namespace rs
