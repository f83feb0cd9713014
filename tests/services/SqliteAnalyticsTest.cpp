/*
 * Checks that reported analytics events are neither lost, doubled nor reordered on their way
 * through a journal file into an SQLite table. Most tests write through one SqliteAnalytics, let
 * it go, and open a second on the same folder to see what was really kept. In between they kill
 * the writer, lock the database, damage the journal or plant records in an earlier layout. The
 * last two tests cover the JSON values of a single event and the install id kept in a file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/core/Log.h"
#include "platform/services/InstallId.h"
#include "platform/services/JournalRecord.h"
#include "platform/services/MemoryAnalytics.h"
#include "platform/services/SqliteAnalytics.h"
#include "services/KilledWriter.h"
#include "services/OtherConnection.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

// Seconds since 1970 in UTC, the unit of the clocks passed in below.
constexpr std::int64_t k20261223T070102 = 1798009262;

TEST(SqliteAnalyticsTest, EventsSurviveAReopenInOrderWithTheirTimes) {
    test::TempFolder dir;
    std::int64_t now = k20261223T070102;
    {
        // The clock moves on one second per reading, so each event's time also gives its place:
        // +0, +1 and +2 here, then +3 after the reopen.
        SqliteAnalytics events(ProgressDatabase::OpenIn(dir.path()), [&] { return now++; });
        ASSERT_TRUE(events.Durable());
        events.LevelStarted(3);
        events.LevelCompleted(3);
        events.LevelStarted(4);
    }
    SqliteAnalytics reopened(ProgressDatabase::OpenIn(dir.path()), [&] { return now++; });
    reopened.LevelCompleted(4);
    const std::vector<AnalyticsEvent> expected = {
        AnalyticsEvent(kLevelStarted, 3, -1, k20261223T070102),
        AnalyticsEvent(kLevelCompleted, 3, -1, k20261223T070102 + 1),
        AnalyticsEvent(kLevelStarted, 4, -1, k20261223T070102 + 2),
        AnalyticsEvent(kLevelCompleted, 4, -1, k20261223T070102 + 3)};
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
    // Reads after every report, so that some reads fall while a batch is being stored. Size and
    // order are both checked, which catches an event missing or shown twice.
    for (int level = 1; level <= 1000; ++level) {
        events.LevelStarted(level);
        const std::vector<AnalyticsEvent> seen = events.Events();
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(level)) << "after level " << level;
        for (int i = 0; i < level; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)].level, i + 1);
    }
}

TEST(SqliteAnalyticsTest, AnUnusableFolderKeepsEventsForTheRun) {
    test::TempFolder dir;
    // A regular file stands where a parent folder is needed, so the folder can't be made, not even
    // by root.
    dir.Write("file", "x");
    SqliteAnalytics events(ProgressDatabase::OpenIn(dir / "file" / "runshot"),
                           [] { return std::int64_t{5}; });
    EXPECT_FALSE(events.Durable());
    events.LevelStarted(1);
    EXPECT_EQ(events.Events(), (std::vector<AnalyticsEvent>{AnalyticsEvent(kLevelStarted, 1, -1, 5)}));
}

TEST(SqliteAnalyticsTest, AKilledGameLosesNoReportedEventAndKeepsEachOnce) {
    test::TempFolder dir;
    std::unique_ptr<SqliteAnalytics> reporting;
    const int reported = test::WriteUntilKilled(300, [&](int level) {
        // Opened on the callback's first call and not beforehand, so the process that writes is
        // also the one that opens the database.
        if (!reporting)
            reporting = std::make_unique<SqliteAnalytics>(ProgressDatabase::OpenIn(dir.path()),
                                                          [] { return std::int64_t{7}; });
        reporting->LevelStarted(level);
    });
    ASSERT_GT(reported, 0) << "the reporting game died early";
    // As if the power had gone in the middle of a journal record as well.
    std::ofstream(dir / "progress.db-events0", std::ios::binary | std::ios::app) << "RSE1\x07garbage";

    // The temporary is closed at the end of this statement, which makes `again` below a true
    // second start.
    const std::vector<QueuedEvent> queue = SqliteAnalytics(ProgressDatabase::OpenIn(dir.path())).Queue();
    // The kill can fall after an event was stored but before it was counted, so there may be more
    // than `reported`, but not fewer.
    ASSERT_GE(queue.size(), static_cast<std::size_t>(reported));
    std::set<std::string> ids;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        EXPECT_EQ(queue[i].event.level, static_cast<int>(i) + 1);  // in the order reported, each once
        ids.insert(queue[i].id);
    }
    // The set drops duplicates, so equal sizes mean that no id occurs twice.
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
        // IMMEDIATE takes SQLite's write lock at once, without waiting for a first write.
        other.Exec("BEGIN IMMEDIATE");  // holds the write lock past the writer's bounded wait
        events.LevelStarted(1);
        events.LevelCompleted(1);
        EXPECT_FALSE(events.SyncNow());
        ASSERT_EQ(events.Events().size(), 2u);  // still there, waiting
        other.Exec("COMMIT");
    }
    events.LevelStarted(2);
    // One sync stores the two refused events along with the new one.
    EXPECT_TRUE(events.SyncNow());
    // Two events were refused, but the trouble is logged once.
    EXPECT_EQ(Log::CountContaining("could not be stored"), 1u) << testing::PrintToString(Log::Lines());
    SqliteAnalytics reopened(ProgressDatabase::OpenIn(dir.path()));
    const std::vector<AnalyticsEvent> expected = {AnalyticsEvent(kLevelStarted, 1, -1, 7),
                                                  AnalyticsEvent(kLevelCompleted, 1, -1, 7),
                                                  AnalyticsEvent(kLevelStarted, 2, -1, 7)};
    EXPECT_EQ(reopened.Events(), expected);
}

TEST(SqliteAnalyticsTest, AnEventKeepsItsRunSceneAndValuesThroughTheJournalAndTheTable) {
    test::TempFolder dir;
    const AnalyticsClient run{"", std::string(32, 'c'), "1.0.0", "linux"};
    {
        SqliteAnalytics events(
            ProgressDatabase::OpenIn(dir.path()), [] { return std::int64_t{7}; },
            StoreWriter::DefaultThreading(), run);
        // The quote inside the value has to be escaped in the JSON and come through both stores
        // unchanged.
        events.Report(AnalyticsEvent("door_taken", 3, 2).With("door", "Fire\"Rate").With("amount", 7.5));
        // Before it reaches the table, it reads back the same from the journal.
        const std::vector<QueuedEvent> waiting = events.Queue();
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(waiting[0].session, run.session);
        EXPECT_EQ(waiting[0].event.Data(), R"({"door":"Fire\"Rate","amount":7.5})");
    }
    // The writer above is gone by now, so everything checked from here on was read from the
    // folder.
    const std::vector<QueuedEvent> stored = SqliteAnalytics(ProgressDatabase::OpenIn(dir.path())).Queue();
    ASSERT_EQ(stored.size(), 1u);
    const QueuedEvent& e = stored[0];
    EXPECT_EQ(e.event.Kind(), "door_taken");
    EXPECT_EQ(e.event.level, 3);
    EXPECT_EQ(e.event.scene, 2);
    EXPECT_EQ(e.event.Data(), R"({"door":"Fire\"Rate","amount":7.5})");
    EXPECT_EQ(e.session, run.session);
    EXPECT_EQ(e.version, "1.0.0");
    EXPECT_EQ(e.platform, "linux");
    EXPECT_EQ(FormatAnalyticsEvent(e.event),
              "1970-01-01T00:00:07Z door_taken 3 scene 2 {\"door\":\"Fire\\\"Rate\",\"amount\":7.5}");
}

TEST(SqliteAnalyticsTest, AJournalLeftByAnOlderVersionIsStoredWithItsKinds) {
    // The record of a game from before events had values: magic "RSE1", number, id, kind
    // (0 started, 1 completed), level, time, checksum.
    test::TempFolder dir;
    std::string journal;
    for (std::uint8_t completed : {0, 1}) {
        // 45 bytes, with the fields in the order given above. Put moves `at` past what it writes;
        // the number and the id are stepped over by hand.
        unsigned char record[4 + 8 + 16 + 1 + 4 + 8 + 4] = {};
        unsigned char* at = record;
        journal::Put(at, std::uint32_t{0x52534531});
        at += 8;
        // Only the first byte is set, giving ids that begin with hex 10 and 11.
        at[0] = static_cast<unsigned char>(0x10 + completed);  // the id
        at += 16;
        journal::Put(at, completed);
        journal::Put(at, std::int32_t{6});
        journal::Put(at, std::int64_t{1000 + completed});
        // The number skipped above is passed here, 1 and then 2. Sealing comes last because the
        // checksum has to cover the finished fields.
        journal::Seal(record, sizeof record, 1u + completed);
        journal.append(reinterpret_cast<const char*>(record), sizeof record);
    }
    dir.Write("progress.db-events0", journal);
    const std::vector<QueuedEvent> queue = SqliteAnalytics(ProgressDatabase::OpenIn(dir.path())).Queue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].event, AnalyticsEvent(kLevelStarted, 6, -1, 1000));
    EXPECT_EQ(queue[1].event, AnalyticsEvent(kLevelCompleted, 6, -1, 1001));
    EXPECT_EQ(queue[0].id.substr(0, 2), "10");
    EXPECT_EQ(queue[0].session, "");  // not made up
}

TEST(AnalyticsEventTest, ValuesStayOneJsonObjectWhateverTheyAre) {
    struct Case {
        AnalyticsEvent event;
        std::string_view kind, data;
    };
    const std::string longText(200, 'x');
    // In turn: numbers keep six significant digits; characters not allowed in names become
    // underscores; infinity and NaN, which JSON lacks, become 0; a line break becomes a space; a
    // text too long is dropped whole while later values still go in; a long kind is cut.
    const Case cases[] = {
        {AnalyticsEvent("level_completed", 1).With("row", 4).With("seconds", 61.63333655), "level_completed",
         R"({"row":4,"seconds":61.6333})"},
        {AnalyticsEvent("odd kind!", 1).With("bad name", 1), "odd_kind_", R"({"bad_name":1})"},
        {AnalyticsEvent("x", 1).With("inf", 1.0 / 0.0).With("nan", std::nan("")), "x",
         R"({"inf":0,"nan":0})"},
        {AnalyticsEvent("x", 1).With("text", "a\n\"b\\"), "x", R"({"text":"a \"b\\"})"},
        {AnalyticsEvent("x", 1).With("long", longText).With("after", 2), "x", R"({"after":2})"},
        {AnalyticsEvent(std::string(40, 'k'), 1), std::string_view("kkkkkkkkkkkkkkkkkkkkkkk"), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.event.Kind(), c.kind);
        EXPECT_EQ(c.event.Data(), c.data);
    }
    AnalyticsEvent full("x", 1);
    // All 40 values together would come to 341 bytes of JSON.
    for (int i = 0; i < 40; ++i) full.With("v" + std::to_string(i), i);
    EXPECT_LE(full.Data().size(), AnalyticsEvent::kDataBytes);
    EXPECT_EQ(full.Data().back(), '}');  // whole, the values that did not fit left out
    // Only an object is accepted. A refused text also clears the data that was there.
    EXPECT_FALSE(full.SetData("[1,2]"));
    EXPECT_EQ(full.Data(), "");
}

TEST(InstallIdTest, MadeOnceKeptInTheFolderAndMadeAgainOnlyWhenItIsBroken) {
    test::TempFolder dir;
    const std::string first = InstallId::For(dir.path());
    // The install id has the same text form as an event id.
    EXPECT_TRUE(EventIdFromText(first));
    EXPECT_EQ(InstallId::For(dir.path()), first);
    EXPECT_EQ(test::TempFolder::Read(dir / InstallId::kFileName), first + "\n");
    test::TempFolder other;
    EXPECT_NE(InstallId::For(other.path()), first);  // random, not derived from anything
    // A file that doesn't parse as an id is replaced, and the last check shows that the
    // replacement was stored too.
    dir.Write(InstallId::kFileName, "not an id\n");
    const std::string again = InstallId::For(dir.path());
    EXPECT_TRUE(EventIdFromText(again));
    EXPECT_NE(again, first);
    EXPECT_EQ(InstallId::For(dir.path()), again);
}

}  // namespace
}  // namespace rs
