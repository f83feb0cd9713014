#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/services/MemoryAnalytics.h"
#include "platform/services/SqliteAnalytics.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

constexpr std::int64_t k20261223T070102 = 1798009262;

std::string RunShot(const std::string& args, int* exitCode) {
    std::string out;
    FILE* p = popen((std::string(RUNSHOT_BINARY) + " " + args + " 2>&1").c_str(), "r");
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = p ? pclose(p) : -1;
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(SqliteAnalyticsTest, EventsSurviveAReopenInOrderWithTheirTimes) {
    test::TempFolder dir;
    std::int64_t now = k20261223T070102;
    {
        SqliteAnalytics events(ProgressDatabase::OpenIn(dir.path()), [&] { return now++; });
        ASSERT_TRUE(events.Durable());
        events.LevelStarted(3);
        events.LevelCompleted(3);
        events.LevelStarted(4);
    }
    SqliteAnalytics reopened(ProgressDatabase::OpenIn(dir.path()), [&] { return now++; });
    reopened.LevelCompleted(4);
    const std::vector<AnalyticsEvent> expected = {{AnalyticsKind::LevelStarted, 3, k20261223T070102},
                                                  {AnalyticsKind::LevelCompleted, 3, k20261223T070102 + 1},
                                                  {AnalyticsKind::LevelStarted, 4, k20261223T070102 + 2},
                                                  {AnalyticsKind::LevelCompleted, 4, k20261223T070102 + 3}};
    EXPECT_EQ(reopened.Events(), expected);
    EXPECT_EQ(FormatAnalyticsEvent(expected[0]), "2026-12-23T07:01:02Z level_started 3");
    EXPECT_EQ(FormatAnalyticsEvent(expected[3]), "2026-12-23T07:01:05Z level_completed 4");
}

TEST(SqliteAnalyticsTest, AnUnusableFolderKeepsEventsForTheRun) {
    test::TempFolder dir;
    dir.Write("file", "x");
    SqliteAnalytics events(ProgressDatabase::OpenIn(dir / "file" / "runshot"),
                           [] { return std::int64_t{5}; });
    EXPECT_FALSE(events.Durable());
    events.LevelStarted(1);
    EXPECT_EQ(events.Events(), (std::vector<AnalyticsEvent>{{AnalyticsKind::LevelStarted, 1, 5}}));
}

TEST(EventsCommandTest, PrintsTheStoredEventsNewestLast) {
    test::TempFolder dir;
    {
        std::int64_t now = k20261223T070102;
        SqliteAnalytics events(ProgressDatabase::OpenIn(dir.path()), [&] { return now++; });
        events.LevelStarted(1);
        events.LevelCompleted(1);
        events.LevelStarted(2);
    }
    int rc = -1;
    EXPECT_EQ(RunShot("--data-dir " + dir.path().string() + " events", &rc),
              "2026-12-23T07:01:02Z level_started 1\n"
              "2026-12-23T07:01:03Z level_completed 1\n"
              "2026-12-23T07:01:04Z level_started 2\n");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(RunShot("--data-dir " + dir.path().string() + " events --last 1", &rc),
              "2026-12-23T07:01:04Z level_started 2\n");

    // A tuning file that is not there is an unusable option; an unwritable data folder is not: the
    // player is told once, without -v, and the command goes on.
    const std::string missing = RunShot(
        "--data-dir " + dir.path().string() + " --tuning " + (dir / "nope.json").string() + " events", &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(missing.find("--tuning"), std::string::npos);
    dir.Write("file", "x");
    const std::string unwritable = RunShot("--data-dir " + (dir / "file").string() + "/runshot events", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(unwritable.find("progress is kept in memory for this run"), std::string::npos) << unwritable;
    EXPECT_EQ(std::count(unwritable.begin(), unwritable.end(), '\n'), 1) << unwritable;
}

}  // namespace
}  // namespace rs
