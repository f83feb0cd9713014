#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/core/Log.h"
#include "platform/services/MemoryAnalytics.h"
#include "platform/services/SqliteAnalytics.h"
#include "services/KilledWriter.h"
#include "services/OtherConnection.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

constexpr std::int64_t k20261223T070102 = 1798009262;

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

TEST(SqliteAnalyticsTest, AnEventBeingStoredIsNeverMissingFromTheList) {
    // The writer takes events off the frame thread in batches; one read while its batch is on its
    // way into the store must still show it.
    test::TempFolder dir;
    SqliteAnalytics events(ProgressDatabase::OpenIn(dir.path()), [] { return std::int64_t{9}; });
    ASSERT_TRUE(events.Durable());
    for (int level = 1; level <= 1000; ++level) {
        events.LevelStarted(level);
        const std::vector<AnalyticsEvent> seen = events.Events();
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(level)) << "after level " << level;
        for (int i = 0; i < level; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)].level, i + 1);
    }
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

TEST(SqliteAnalyticsTest, AKilledGameLosesNoReportedEventAndKeepsEachOnce) {
    test::TempFolder dir;
    std::unique_ptr<SqliteAnalytics> reporting;
    const int reported = test::WriteUntilKilled(300, [&](int level) {
        if (!reporting)
            reporting = std::make_unique<SqliteAnalytics>(ProgressDatabase::OpenIn(dir.path()),
                                                          [] { return std::int64_t{7}; });
        reporting->LevelStarted(level);
    });
    ASSERT_GT(reported, 0) << "the reporting game died early";
    // As if the power had gone in the middle of a journal record as well.
    std::ofstream(dir / "progress.db-events0", std::ios::binary | std::ios::app) << "RSE1\x07garbage";

    const std::vector<QueuedEvent> queue = SqliteAnalytics(ProgressDatabase::OpenIn(dir.path())).Queue();
    ASSERT_GE(queue.size(), static_cast<std::size_t>(reported));
    std::set<std::string> ids;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        EXPECT_EQ(queue[i].event.level, static_cast<int>(i) + 1);  // in the order reported, each once
        ids.insert(queue[i].id);
    }
    EXPECT_EQ(ids.size(), queue.size());
    // Stored for good: a second start finds the same, and replays nothing again.
    SqliteAnalytics again(ProgressDatabase::OpenIn(dir.path()));
    EXPECT_EQ(again.Queue().size(), queue.size());
}

TEST(SqliteAnalyticsTest, EventsTheFileRefusesAreKeptSaidOnceAndStoredLaterInOrder) {
    test::TempFolder dir;
    Log::Clear();
    SqliteAnalytics events(ProgressDatabase::OpenIn(dir.path()), [] { return std::int64_t{7}; });
    {
        test::OtherConnection other(dir / ProgressDatabase::kFileName);
        other.Exec("BEGIN IMMEDIATE");  // holds the write lock past the writer's bounded wait
        events.LevelStarted(1);
        events.LevelCompleted(1);
        EXPECT_FALSE(events.SyncNow());
        ASSERT_EQ(events.Events().size(), 2u);  // still there, waiting
        other.Exec("COMMIT");
    }
    events.LevelStarted(2);
    EXPECT_TRUE(events.SyncNow());
    EXPECT_EQ(Log::CountContaining("could not be stored"), 1u) << testing::PrintToString(Log::Lines());
    SqliteAnalytics reopened(ProgressDatabase::OpenIn(dir.path()));
    const std::vector<AnalyticsEvent> expected = {{AnalyticsKind::LevelStarted, 1, 7},
                                                  {AnalyticsKind::LevelCompleted, 1, 7},
                                                  {AnalyticsKind::LevelStarted, 2, 7}};
    EXPECT_EQ(reopened.Events(), expected);
}

}  // namespace
}  // namespace rs
