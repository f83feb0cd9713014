// The stores as a build without threads has them: whatever is asked for, they write on the
// caller's thread at its flush points, start no thread, and a killed game loses nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/EventWriter.h"
#include "platform/services/SqlitePrefsStore.h"
#include "services/KilledWriter.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

std::size_t Threads() {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) n += e.is_directory();
    return n;
}

TEST(NoThreadsTest, TheStoresWriteInlineAndStartNoThread) {
    EXPECT_EQ(StoreWriter::DefaultThreading(), StoreWriter::Threading::Inline);
    test::TempFolder dir;
    const std::size_t before = Threads();
    {
        auto db = ProgressDatabase::OpenIn(dir.path());
        SqlitePrefsStore prefs(db, StoreWriter::Threading::Thread);  // asked for, and not there
        auto events = EventWriter::Start(*db, {}, StoreWriter::Threading::Thread);
        ASSERT_TRUE(prefs.Durable());
        ASSERT_TRUE(events);
        EXPECT_EQ(events->Mode(), StoreWriter::Threading::Inline);
        prefs.SetInt("Level", 4);
        events->Write(EventId{1}, AnalyticsEvent(kLevelStarted, 4, -1, 9));
        EXPECT_TRUE(prefs.SyncNow());
        EXPECT_TRUE(events->FlushNow());
        EXPECT_EQ(Threads(), before);
    }
    EXPECT_EQ(SqlitePrefsStore::OpenIn(dir.path())->GetInt("Level"), 4);
}

TEST(NoThreadsTest, AKilledGameLosesNoAcknowledgedValue) {
    test::TempFolder dir;
    std::unique_ptr<SqlitePrefsStore> writing;
    const int acknowledged = test::WriteUntilKilled(500, [&](int n) {
        if (!writing) writing = SqlitePrefsStore::OpenIn(dir.path());
        writing->SetInt("Key" + std::to_string(n - 1), n);
    });
    ASSERT_GT(acknowledged, 0);
    auto store = SqlitePrefsStore::OpenIn(dir.path());
    int lost = 0;
    for (int i = 0; i < acknowledged; ++i) lost += store->GetInt("Key" + std::to_string(i)) != i + 1;
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace rs
