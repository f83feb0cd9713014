// A long autoplayed run: levels in a row, each of them won (a level that fails is a failure of the
// run), without a sanitizer report, and the memory the game holds at the end against level 100.
#include <gtest/gtest.h>

#include <cstdio>

#include "soak/ProgressLines.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

// The sanitizers' bookkeeping (freed blocks kept in quarantine, shadow memory) holds memory of its
// own, and plays a hundred levels in the time the plain build plays a thousand: only the plain
// build is held to the memory figure, over a thousand levels.
constexpr int kLevels = test::kSanitized ? 100 : 1000;
constexpr int kMeasuredFrom = test::kSanitized ? 10 : 100;
constexpr long kAllowedGrowthKiB = 3 * 1024;

TEST(SoakTest, LevelsInARowAreAllWonAndHoldNoMoreMemoryAtTheEndThanAtLevelAHundred) {
    const auto data = test::FreshDataDir("soak");
    const auto r =
        test::RunRunshot("--data-dir " + data.string() +
                             " simulate --autoplay --seed 3 --progress --levels " + std::to_string(kLevels),
                         true);
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 20000 ? r.output.size() - 20000 : 0);
    long atStart = 0, atEnd = 0;
    int won = 0, failed = 0;
    for (const auto& line : test::ProgressLines(r.output)) {
        failed = line["failed"].get<int>();
        if (line["event"] != "won") continue;
        won = line["won"].get<int>();
        if (won == kMeasuredFrom) atStart = line["residentKiB"].get<long>();
        if (won == kLevels) atEnd = line["residentKiB"].get<long>();
    }
    EXPECT_EQ(failed, 0) << "a level ended on the fail screen";
    ASSERT_EQ(won, kLevels) << "every level is won";
    ASSERT_GT(atStart, 0);
    std::printf("resident memory: %ld KiB at level %d, %ld KiB at level %d (%+ld KiB)%s\n", atStart,
                kMeasuredFrom, atEnd, kLevels, atEnd - atStart,
                test::kSanitized ? ", sanitizers built in" : "");
    if (!test::kSanitized) {
        EXPECT_LE(atEnd - atStart, kAllowedGrowthKiB) << "the game grows as it plays";
    }
}

}  // namespace
}  // namespace rs
