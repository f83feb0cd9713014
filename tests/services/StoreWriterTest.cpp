// The stores' shared writer, with a thread of its own and without one (Inline, as in a build
// without threads): the same promises for stored values and events either way.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/services/SqliteAnalytics.h"
#include "platform/services/SqlitePrefsStore.h"
#include "platform/services/StoreWriter.h"
#include "services/KilledWriter.h"
#include "services/OtherConnection.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

using Threading = StoreWriter::Threading;

// Rows in one table of the store as another program sees them; `mainFileOnly` reads the file as a
// power cut would leave it (nothing of what was not flushed into it).
int Rows(const std::filesystem::path& file, const char* table, bool mainFileOnly = false) {
    sqlite3* db = nullptr;
    const std::string uri = "file:" + file.string() + (mainFileOnly ? "?immutable=1" : "?mode=ro");
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* count = nullptr;
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        n = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    return n;
}

// Threads of this process.
std::size_t Threads() {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) n += e.is_directory();
    return n;
}

class WriterModeTest : public ::testing::TestWithParam<Threading> {
  protected:
    void SetUp() override { Log::Clear(); }
    // The store and the events of one game, on one file as the game has them.
    struct Game {
        std::unique_ptr<SqlitePrefsStore> prefs;
        std::unique_ptr<SqliteAnalytics> events;
    };
    Game Open() {
        auto db = ProgressDatabase::OpenIn(dir.path());
        return {std::make_unique<SqlitePrefsStore>(db, GetParam()),
                std::make_unique<SqliteAnalytics>(
                    db, [] { return std::int64_t{7}; }, GetParam())};
    }
    std::filesystem::path DbFile() const { return dir / ProgressDatabase::kFileName; }
    test::TempFolder dir;
};

TEST_P(WriterModeTest, AKilledGameLosesNoAcknowledgedValueOrEvent) {
    Game writing;
    const int acknowledged = test::WriteUntilKilled(400, [&](int n) {
        if (!writing.prefs) writing = Open();
        writing.prefs->SetInt("Key" + std::to_string(n - 1), n);
        writing.prefs->SetFloat("Coin", static_cast<float>(n));
        writing.events->LevelStarted(n);
    });
    ASSERT_GT(acknowledged, 0) << "the writing game died early";
    const Game game = Open();
    int lost = 0;
    for (int i = 0; i < acknowledged; ++i) lost += game.prefs->GetInt("Key" + std::to_string(i)) != i + 1;
    EXPECT_EQ(lost, 0);
    EXPECT_GE(game.prefs->GetFloat("Coin"), static_cast<float>(acknowledged));
    const auto queue = game.events->Queue();
    ASSERT_GE(queue.size(), static_cast<std::size_t>(acknowledged));
    for (int i = 0; i < acknowledged; ++i) EXPECT_EQ(queue[static_cast<std::size_t>(i)].event.level, i + 1);
}

TEST_P(WriterModeTest, AFlushPutsEverythingInTheStoreFileItself) {
    auto [prefs, events] = Open();
    for (int i = 0; i < 300; ++i) prefs->SetInt("Key" + std::to_string(i), i);
    for (int level = 1; level <= 5; ++level) events->LevelStarted(level);
    ASSERT_TRUE(prefs->SyncNow());
    ASSERT_TRUE(events->SyncNow());
    EXPECT_EQ(Rows(DbFile(), "prefs", /*mainFileOnly=*/true), 300);
    EXPECT_EQ(Rows(DbFile(), "events", /*mainFileOnly=*/true), 5);
    for (const char* journal : {"-writes0", "-writes1", "-events0", "-events1"})
        EXPECT_EQ(std::filesystem::file_size(DbFile().string() + journal), 0u) << journal << " is emptied";
}

TEST_P(WriterModeTest, WhatTheStoreRefusesIsKeptAndStoredByALaterTry) {
    auto [prefs, events] = Open();
    {
        test::OtherConnection other(DbFile());
        other.Exec("BEGIN IMMEDIATE");  // holds the write lock past the writers' bounded wait
        prefs->SetFloat("Coin", 75.0f);
        events->LevelStarted(1);
        EXPECT_FALSE(prefs->SyncNow());
        EXPECT_FALSE(events->SyncNow());
        EXPECT_EQ(prefs->Unsaved(), 1u);
        other.Exec("COMMIT");
    }
    prefs->SetInt("Level", 2);
    prefs->Sync();  // a flush point: the refused value goes first, then the new one
    events->LevelCompleted(1);
    EXPECT_TRUE(prefs->SyncNow());
    EXPECT_TRUE(events->SyncNow());
    EXPECT_EQ(prefs->Unsaved(), 0u);
    prefs.reset();
    events.reset();
    const Game reopened = Open();
    EXPECT_EQ(reopened.prefs->GetFloat("Coin"), 75.0f);
    EXPECT_EQ(reopened.prefs->GetInt("Level"), 2);
    EXPECT_EQ(reopened.events->Events().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(BothWays, WriterModeTest, ::testing::Values(Threading::Thread, Threading::Inline),
                         [](const auto& mode) {
                             return mode.param == Threading::Thread ? "Thread" : "Inline";
                         });

TEST(InlineWriterTest, StartsNoThreadAndStoresOnlyAtFlushPoints) {
    test::TempFolder dir;
    const auto file = dir / ProgressDatabase::kFileName;
    const std::size_t before = Threads();
    auto prefs = SqlitePrefsStore::OpenIn(dir.path(), Threading::Inline);
    ASSERT_TRUE(prefs->Durable());
    EXPECT_EQ(Threads(), before) << "the inline writer started a thread";

    prefs->SetInt("Level", 3);
    prefs->SetFloat("Coin", 12.0f);
    EXPECT_EQ(prefs->GetInt("Level"), 3);
    EXPECT_EQ(Rows(file, "prefs"), 0) << "stored before a flush point";
    EXPECT_GT(std::filesystem::file_size(file.string() + "-writes0"), 0u) << "journaled at once";
    prefs->Sync();  // a flush point does the work, there and then
    EXPECT_EQ(Rows(file, "prefs", /*mainFileOnly=*/true), 2);
    // Many values without a flush point are stored now and then all the same.
    for (int i = 0; i < static_cast<int>(PrefsWriter::kCommitsPerFlush); ++i)
        prefs->SetInt("Key" + std::to_string(i), i);
    EXPECT_GE(Rows(file, "prefs"), static_cast<int>(PrefsWriter::kCommitsPerFlush));
    EXPECT_EQ(Threads(), before);
}

}  // namespace
}  // namespace rs
