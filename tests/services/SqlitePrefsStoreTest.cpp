#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <random>

#include "platform/core/Log.h"
#include "platform/services/SqlitePrefsStore.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

class SqlitePrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }
    std::unique_ptr<SqlitePrefsStore> Open() { return SqlitePrefsStore::OpenIn(dir.path()); }
    std::filesystem::path DbFile() const { return dir / ProgressDatabase::kFileName; }
    std::vector<std::filesystem::path> MovedAsideFiles() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("progress.db.damaged-") &&
                !e.path().filename().string().ends_with("-wal") &&
                !e.path().filename().string().ends_with("-shm"))
                out.push_back(e.path());
        return out;
    }
    test::TempFolder dir;
};

TEST_F(SqlitePrefsStoreTest, ValuesSurviveReopenAbsentKeysReadZeroAndIntAndFloatKeysAreApart) {
    {
        auto store = Open();
        ASSERT_TRUE(store->Durable());
        EXPECT_EQ(store->GetInt("Level"), 0);
        EXPECT_EQ(store->GetFloat("Coin"), 0.0f);
        store->SetInt("Level", 3);
        store->SetFloat("Coin", 12.5f);
        store->SetFloat("Level", 0.75f);  // same name, other kind
        store->SetInt("Level", 4);        // overwrite
        store->SetFloat("IncomeMultiplier", 1.1f);
        store->SetInt("Negative", -2147483647 - 1);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_EQ(store->GetFloat("Level"), 0.75f);
    EXPECT_EQ(store->GetFloat("Coin"), 12.5f);
    EXPECT_EQ(store->GetInt("Coin"), 0);
    EXPECT_EQ(store->GetFloat("IncomeMultiplier"), 1.1f);  // a float survives exactly
    EXPECT_EQ(store->GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("NeverWritten"), 0);
    EXPECT_EQ(store->GetFloat("NeverWritten"), 0.0f);

    const auto all = store->All();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].key, "Coin");
    EXPECT_EQ(all[1].key, "IncomeMultiplier");
    EXPECT_EQ(all[2].key, "Level");
    EXPECT_EQ(all[2].kind, PrefKind::Int);
    EXPECT_EQ(all[2].intValue, 4);
    EXPECT_EQ(all[3].key, "Level");
    EXPECT_EQ(all[3].kind, PrefKind::Float);
    EXPECT_EQ(all[3].floatValue, 0.75f);
    EXPECT_EQ(all[4].key, "Negative");
}

TEST_F(SqlitePrefsStoreTest, AKilledProcessLosesNoAcknowledgedWrite) {
    constexpr int kWrites = 1000;
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        auto store = Open();
        for (int i = 0;; ++i) {  // keeps writing until killed
            store->SetInt("Key" + std::to_string(i), i + 1);
            store->SetFloat("Coin", static_cast<float>(i));
            const int done = i + 1;
            if (write(acks[1], &done, sizeof done) != sizeof done) _exit(3);
        }
    }
    close(acks[1]);
    int acknowledged = 0;
    while (acknowledged < kWrites) {
        int n = 0;
        ASSERT_EQ(read(acks[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "the writer died early";
        acknowledged = n;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(acks[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = Open();
    ASSERT_TRUE(store->Durable());
    int lost = 0;
    for (int i = 0; i < acknowledged; ++i) lost += store->GetInt("Key" + std::to_string(i)) != i + 1;
    EXPECT_EQ(lost, 0);
    EXPECT_GE(store->GetFloat("Coin"), static_cast<float>(acknowledged - 1));
}

std::string RandomBytes(std::size_t n) {
    std::mt19937 gen(7);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

std::string ForeignDatabase(const std::filesystem::path& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 'y');", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    return test::TempFolder::Read(scratch);
}

std::string StoreWithDamagedPage(const std::filesystem::path& scratchDir) {
    {
        auto store = SqlitePrefsStore::OpenIn(scratchDir);
        for (int i = 0; i < 2000; ++i) store->SetInt("UpgradeNumber" + std::to_string(i) + "Level", i);
    }
    std::string bytes = test::TempFolder::Read(scratchDir / ProgressDatabase::kFileName);
    const std::size_t page = 4096;
    if (bytes.size() > 4 * page)
        std::fill(bytes.begin() + page, bytes.begin() + 3 * page, '\x5a');  // pages 2 and 3
    return bytes;
}

TEST_F(SqlitePrefsStoreTest, AnUnreadableFileIsMovedAsideOnceAndAFreshStoreWorks) {
    test::TempFolder scratch;
    std::filesystem::create_directories(scratch / "store");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"random bytes", RandomBytes(8192)},
        {"a short header", "SQLite format 3"},
        {"another program's tables", ForeignDatabase(scratch / "foreign.db")},
        {"a damaged page", StoreWithDamagedPage(scratch / "store")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : MovedAsideFiles()) std::filesystem::remove(f);
        std::filesystem::remove(DbFile());
        Log::Clear();
        dir.Write(ProgressDatabase::kFileName, c.bytes);
        {
            auto store = Open();
            EXPECT_TRUE(store->Durable());
            EXPECT_EQ(store->GetInt("Level"), 0);
            store->SetInt("Level", 9);
        }
        const auto aside = MovedAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(test::TempFolder::Read(aside[0]) == c.bytes) << "the damaged file is kept as it was";
        EXPECT_EQ(aside[0].filename().string().size(),
                  std::string("progress.db.damaged-20261223-070102").size());
        EXPECT_EQ(Log::CountContaining("moved aside"), 1u) << testing::PrintToString(Log::Lines());
        EXPECT_EQ(Open()->GetInt("Level"), 9);  // the fresh store keeps what it was told
        EXPECT_EQ(Log::CountContaining("moved aside"), 1u);
    }
}

TEST_F(SqlitePrefsStoreTest, AnEmptyFileIsAFreshStoreNotDamage) {
    dir.Write(ProgressDatabase::kFileName, "");
    Open()->SetFloat("Coin", 3.0f);
    EXPECT_TRUE(MovedAsideFiles().empty());
    EXPECT_EQ(Open()->GetFloat("Coin"), 3.0f);
}

TEST_F(SqlitePrefsStoreTest, AFolderThatCannotBeWrittenKeepsProgressInMemory) {
    dir.Write("plain-file", "x");  // a folder below a regular file cannot be made, even by root
    auto store = SqlitePrefsStore::OpenIn(dir / "plain-file" / "runshot");
    EXPECT_FALSE(store->Durable());
    store->SetInt("Level", 2);
    store->SetFloat("Coin", 40.0f);
    EXPECT_EQ(store->GetInt("Level"), 2);
    EXPECT_EQ(store->GetFloat("Coin"), 40.0f);
    EXPECT_EQ(Log::CountContaining("kept in memory"), 1u);
}

TEST_F(SqlitePrefsStoreTest, AWriteTheFileRefusesIsKeptAndSavedWithTheNextWrite) {
    auto db = ProgressDatabase::OpenIn(dir.path());
    SqlitePrefsStore store(db);
    sqlite3_exec(db->Handle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    store.SetFloat("Coin", 75.0f);
    store.SetInt("Level", 5);
    EXPECT_EQ(store.GetFloat("Coin"), 75.0f);
    EXPECT_EQ(store.Unsaved(), 2u);
    EXPECT_EQ(Log::CountContaining("could not save"), 1u);

    sqlite3_exec(db->Handle(), "PRAGMA query_only=0", nullptr, nullptr, nullptr);
    store.SetInt("HighScore", 1);
    EXPECT_EQ(store.Unsaved(), 0u);
    auto reopened = SqlitePrefsStore::OpenIn(dir.path());
    EXPECT_EQ(reopened->GetFloat("Coin"), 75.0f);
    EXPECT_EQ(reopened->GetInt("Level"), 5);
    EXPECT_EQ(reopened->GetInt("HighScore"), 1);
}

TEST_F(SqlitePrefsStoreTest, NotANumberIsRefusedAndTheStoredValueStays) {
    auto store = Open();
    store->SetFloat("Coin", 20.0f);
    store->SetFloat("Coin", std::nanf(""));
    EXPECT_EQ(store->GetFloat("Coin"), 20.0f);
    EXPECT_TRUE(Log::Contains("'Coin' refused"));
    EXPECT_EQ(Open()->GetFloat("Coin"), 20.0f);
}

TEST_F(SqlitePrefsStoreTest, KeysAreDataNotSql) {
    const std::string key = "x'); DROP TABLE prefs; --";
    Open()->SetInt(key, 7);
    EXPECT_EQ(Open()->GetInt(key), 7);
}

}  // namespace
}  // namespace rs
