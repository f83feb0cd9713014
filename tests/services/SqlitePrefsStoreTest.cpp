/*
 * Runs SqlitePrefsStore against real files in a temporary folder and checks what a later open
 * still finds. Values go in through SetInt and SetFloat, reach small journal files at once and the
 * database file at a sync or close. The tests cut that path at different points: by killing the
 * writing process, holding the file's lock from a second connection, damaging the file or taking
 * write permission away. A store has to be closed before the next one on the same folder can be
 * durable, which explains the many inner scopes and reset() calls. Child processes report through
 * exit codes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>

#include "platform/core/Log.h"
#include "platform/services/SqlitePrefsStore.h"
#include "services/KilledWriter.h"
#include "services/OtherConnection.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

class SqlitePrefsStoreTest : public ::testing::Test {
  protected:
    // Log lines are shared by the whole process, so they are cleared here; otherwise checks such
    // as "said exactly once" would count lines from earlier tests.
    void SetUp() override { Log::Clear(); }
    // Each call makes a new store on the same folder. While an earlier one is still alive, the new
    // one comes back with Durable() false and keeps its writes in memory.
    std::unique_ptr<SqlitePrefsStore> Open() { return SqlitePrefsStore::OpenIn(dir.path()); }
    std::filesystem::path DbFile() const { return dir / ProgressDatabase::kFileName; }
    // Lists databases that were set aside. The -wal and -shm companions are skipped, so one
    // damaged database counts as one file.
    std::vector<std::filesystem::path> MovedAsideFiles() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("progress.db.damaged-") &&
                !e.path().filename().string().ends_with("-wal") &&
                !e.path().filename().string().ends_with("-shm"))
                out.push_back(e.path());
        return out;
    }
    // The folder goes away with the fixture, after the stores local to the test body have been
    // destroyed.
    test::TempFolder dir;
};

TEST_F(SqlitePrefsStoreTest, ValuesSurviveReopenAbsentKeysReadZeroAndIntAndFloatKeysAreApart) {
    {
        // The scope ends the first store before the second opens, so the checks below read from
        // disk and not from the first store's memory.
        auto store = Open();
        ASSERT_TRUE(store->Durable());
        EXPECT_EQ(store->GetInt("Level"), 0);
        EXPECT_EQ(store->GetFloat("Coin"), 0.0f);
        store->SetInt("Level", 3);
        store->SetFloat("Coin", 12.5f);
        store->SetFloat("Level", 0.75f);  // same name, other kind
        store->SetInt("Level", 4);        // overwrite
        store->SetFloat("IncomeMultiplier", 1.1f);
        // The smallest int is spelled this way because 2147483648 does not fit in an int, so
        // negating that literal would give a wider type.
        store->SetInt("Negative", -2147483647 - 1);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_EQ(store->GetFloat("Level"), 0.75f);
    EXPECT_EQ(store->GetFloat("Coin"), 12.5f);
    // Coin was written only as a float; the int of that name is a separate entry and reads as
    // zero.
    EXPECT_EQ(store->GetInt("Coin"), 0);
    EXPECT_EQ(store->GetFloat("IncomeMultiplier"), 1.1f);  // a float survives exactly
    EXPECT_EQ(store->GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("NeverWritten"), 0);
    EXPECT_EQ(store->GetFloat("NeverWritten"), 0.0f);

    // Entries come sorted by key, and for equal keys the int precedes the float. Five are
    // expected: Coin, IncomeMultiplier, Level twice and Negative. The reads of absent keys above
    // must not have created entries.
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
    // Declared outside the step so that the store opens once, on the first step, and stays open
    // for the later ones.
    std::unique_ptr<SqlitePrefsStore> writing;
    const int acknowledged = test::WriteUntilKilled(1000, [&](int n) {
        if (!writing) writing = Open();
        writing->SetInt("Key" + std::to_string(n - 1), n);
        writing->SetFloat("Coin", static_cast<float>(n - 1));
    });
    ASSERT_GT(acknowledged, 0) << "the writer died early";
    // As if the power had gone in the middle of a journal record as well.
    std::ofstream(dir / "progress.db-writes0", std::ios::binary | std::ios::app) << "RSW1\x07garbage";

    auto store = Open();
    ASSERT_TRUE(store->Durable());
    int lost = 0;
    // Key i was written as i + 1, so a missing key, which reads as 0, counts as lost even for
    // Key0.
    for (int i = 0; i < acknowledged; ++i) lost += store->GetInt("Key" + std::to_string(i)) != i + 1;
    EXPECT_EQ(lost, 0);
    // The kill may land after a further write that was not yet acknowledged. With 10 acknowledged
    // steps the last of them wrote 9, but 10 may already be there, so only a lower bound holds.
    EXPECT_GE(store->GetFloat("Coin"), static_cast<float>(acknowledged - 1));
}

// Values a killed game left only in the journal, the store holding older ones.
void KilledWithValuesOnlyInTheJournal(const std::filesystem::path& dir, float coin, int level) {
    {
        // These older values reach the store through a normal close. LevelPref and Level are
        // different keys: only LevelPref is in the store before the kill.
        auto store = SqlitePrefsStore::OpenIn(dir);
        store->SetFloat("Coin", 386.0f);
        store->SetInt("LevelPref", 4);
    }
    std::unique_ptr<SqlitePrefsStore> writing;
    // Lives outside the step, so its open transaction still holds the lock when the process is
    // killed.
    std::unique_ptr<test::OtherConnection> other;
    const int done = test::WriteUntilKilled(1, [&](int n) {
        // Only the first step writes; later calls do nothing while the process waits for the kill.
        if (n > 1) return;
        // Opened before the lock is taken. The other way round the store would not be durable.
        writing = SqlitePrefsStore::OpenIn(dir);
        other = std::make_unique<test::OtherConnection>(dir / ProgressDatabase::kFileName);
        other->Exec("BEGIN IMMEDIATE");  // nothing reaches the store
        writing->SetFloat("Coin", coin);
        writing->SetInt("Level", level);
    });
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(done, 1);
}

TEST_F(SqlitePrefsStoreTest, ValuesAStartCannotStoreYetAreReadKeptAndStoredLater) {
    KilledWithValuesOnlyInTheJournal(dir.path(), 99999.0f, 50);
    {
        // The next start cannot store what it finds in the journal (the store is held, as a full
        // disk would refuse it), and plays on.
        auto db = ProgressDatabase::OpenIn(dir.path());
        // The order matters: the database opens first, while it is free, then the lock is taken,
        // and only then is the store built, so it meets the lock when it tries to store the
        // journal's values.
        test::OtherConnection other(DbFile());
        other.Exec("BEGIN IMMEDIATE");
        SqlitePrefsStore store(db);
        EXPECT_EQ(store.GetFloat("Coin"), 99999.0f) << "the journal's value is the one acknowledged";
        EXPECT_EQ(store.GetInt("Level"), 50);
        // Coin and Level are waiting; LevelPref, with its 4, was already stored before the kill.
        EXPECT_EQ(store.Unsaved(), 2u);
        EXPECT_TRUE(Log::Contains("cannot be put in the store yet")) << testing::PrintToString(Log::Lines());
        // Nothing was changed in this transaction; the commit just releases the lock.
        other.Exec("COMMIT");
        store.SetFloat("Coin", store.GetFloat("Coin") + 1.0f);  // play goes on from what it read
        store.SetInt("LevelPref", 5);
        // One sync has to store both the values left by the killed game and those set since.
        EXPECT_TRUE(store.SyncNow());
        EXPECT_EQ(store.Unsaved(), 0u);
    }
    auto store = Open();
    EXPECT_EQ(store->GetFloat("Coin"), 100000.0f);
    EXPECT_EQ(store->GetInt("Level"), 50);
    EXPECT_EQ(store->GetInt("LevelPref"), 5);
}

TEST_F(SqlitePrefsStoreTest, AnOldJournalRecordNeverComesBackOverANewerValue) {
    // A flush the store refused leaves its record in one journal file while a later value is
    // stored and its own file emptied; a kill then must not bring the old record back.
    std::unique_ptr<SqlitePrefsStore> store;
    const int done = test::WriteUntilKilled(1, [&](int n) {
        if (n > 1) return;
        store = Open();
        {
            test::OtherConnection other(DbFile());
            other.Exec("BEGIN IMMEDIATE");
            store->SetFloat("Coin", 10.0f);
            // This flush has to fail for the test to mean anything. If it succeeds, the child
            // leaves at once and the check of `done` is there to notice.
            if (store->SyncNow()) _exit(4);
            other.Exec("COMMIT");
        }
        store->SetFloat("Coin", 20.0f);
        if (!store->SyncNow()) _exit(5);
    });
    ASSERT_EQ(done, 1);
    EXPECT_EQ(Open()->GetFloat("Coin"), 20.0f);
}

std::string RandomBytes(std::size_t n) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

// The bytes of a database made by `sql` at `scratch`.
std::string DatabaseOf(const std::filesystem::path& scratch, const char* sql) {
    // Closed again before the file is read back, so the bytes returned are those of a finished
    // database. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    return test::TempFolder::Read(scratch);
}

// 2000 keys make the file big enough to lose two pages. Bytes 4096 to 12287 are overwritten while
// page 1, with the SQLite header, stays intact, so the file still looks like a database until its
// content is read. A file of four pages or fewer would come back undamaged, and the test using it
// would fail for want of a file moved aside.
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
    // Source databases are built in a folder of their own, so nothing left there shows up among
    // the files moved aside in `dir`.
    test::TempFolder scratch;
    std::filesystem::create_directories(scratch / "store");
    // Three sorts of trouble: bytes that are no database, sound databases whose tables do not fit
    // the store, and a store of the right shape with broken pages.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"random bytes", RandomBytes(8192)},
        {"a short header", "SQLite format 3"},
        {"another program's tables",
         DatabaseOf(scratch / "foreign.db",
                    "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 'y')")},
        {"stored values that are a view",
         DatabaseOf(scratch / "view.db",
                    "CREATE VIEW prefs AS SELECT 'Level' AS key, 0 AS kind, 5 AS value")},
        {"events with a column more that must be filled",
         DatabaseOf(scratch / "column.db",
                    "CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, name "
                    "TEXT NOT NULL, "
                    "level INTEGER NOT NULL, uid TEXT, delivered INTEGER, player TEXT NOT NULL)")},
        {"a damaged page", StoreWithDamagedPage(scratch / "store")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the folder back to having no database and no file moved aside, so the counts
        // below belong to this case alone.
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
        // The store has been closed by now, so the fresh database and the one moved aside are both
        // settled on disk.
        const auto aside = MovedAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(test::TempFolder::Read(aside[0]) == c.bytes) << "the damaged file is kept as it was";
        // The time stamp differs on each run, so only the length is compared: 20 characters of
        // prefix and 15 of stamp make 35.
        EXPECT_EQ(aside[0].filename().string().size(),
                  std::string("progress.db.damaged-20261223-070102").size());
        EXPECT_EQ(Log::CountContaining("moved aside"), 1u) << testing::PrintToString(Log::Lines());
        EXPECT_EQ(Open()->GetInt("Level"), 9);  // the fresh store keeps what it was told
        // The count stays at 1 because the second open finds the fresh store readable and leaves
        // it in place.
        EXPECT_EQ(Log::CountContaining("moved aside"), 1u);
    }
}

TEST_F(SqlitePrefsStoreTest, EventsSharingAnIdAreKeptAndTheStoreIsUsedAsItIs) {
    {
        auto store = Open();
        store->SetInt("Level", 6);
    }
    {
        test::OtherConnection other(DbFile());
        // The index is dropped first, then two rows with the same uid 'aa' go in. The store has to
        // live with such a file, since moving it aside would lose the player's Level as well.
        other.Exec(
            "DROP INDEX events_uid;"
            "INSERT INTO events(time, name, level, uid) VALUES(1, 'level_started', 1, 'aa'), "
            "(1, 'level_started', 1, 'aa')");
    }
    auto store = Open();
    EXPECT_TRUE(store->Durable());
    EXPECT_EQ(store->GetInt("Level"), 6);
    store->SetInt("Level", 7);
    EXPECT_TRUE(store->SyncNow());
    EXPECT_TRUE(MovedAsideFiles().empty());
    // "not an error" is SQLite's text for a successful result; in the log it would mean that a
    // failure was reported with the wrong code.
    EXPECT_FALSE(Log::Contains("not an error"));
}

TEST_F(SqlitePrefsStoreTest, AStoreAnotherProgramHoldsIsWaitedOnForASecondInAll) {
    {
        auto store = Open();
        store->SetInt("Level", 6);
    }
    test::OtherConnection other(DbFile());
    // Takes the write lock but still lets readers in, which is why Level reads 6 although the
    // store is not durable.
    other.Exec("BEGIN IMMEDIATE");
    const auto start = std::chrono::steady_clock::now();
    auto store = Open();
    // Taken straight after the open, on a clock that cannot be set back, so only the open itself
    // is measured.
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(store->Durable());
    EXPECT_EQ(store->GetInt("Level"), 6);
    // The bound is the store's own promise to the player, not a speed: one second, and a little
    // for the reading that follows.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
}

TEST_F(SqlitePrefsStoreTest, AFolderWhoseNameHoldsUriSignsIsReadLikeAnyOther) {
    // In a URI, ? starts the query, # starts the fragment and %41 means A. Put in unescaped, this
    // name would be cut off after "runs" and another path would be opened.
    const std::filesystem::path folder = dir / "runs?#%41";
    auto game = SqlitePrefsStore::OpenIn(folder);
    game->SetInt("Level", 4);
    // The first store stays open on purpose, so the sync is what puts Level in the database before
    // the second one reads it.
    ASSERT_TRUE(game->SyncNow());
    auto second = SqlitePrefsStore::OpenIn(folder);  // busy: read through a file: URI
    EXPECT_FALSE(second->Durable());
    EXPECT_EQ(second->GetInt("Level"), 4);
}

TEST_F(SqlitePrefsStoreTest, AnEmptyFileIsAFreshStoreNotDamage) {
    dir.Write(ProgressDatabase::kFileName, "");
    // The temporary store is destroyed at the end of the statement, which closes the file before
    // the next open.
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
    // Said once, for the opening; the two values set afterwards add no further line.
    EXPECT_EQ(Log::CountContaining("kept in memory"), 1u);
}

// Another connection to the file, as another program would hold one.
using test::OtherConnection;

TEST_F(SqlitePrefsStoreTest, AWriteTheFileRefusesIsKeptSaidOnceAndSavedLater) {
    auto store = Open();
    OtherConnection other(DbFile());
    other.Exec("BEGIN IMMEDIATE");  // holds the write lock past the store's bounded wait
    store->SetFloat("Coin", 75.0f);
    store->SetInt("Level", 5);
    EXPECT_FALSE(store->SyncNow());
    EXPECT_EQ(store->GetFloat("Coin"), 75.0f);
    // Counts the two values the store refused. They stay readable meanwhile, and the newer Level
    // set next replaces the waiting one.
    EXPECT_EQ(store->Unsaved(), 2u);
    store->SetInt("Level", 6);
    store->Sync();
    // More than one flush has been asked for under the lock, yet the log holds a single line.
    EXPECT_EQ(Log::CountContaining("could not be stored"), 1u) << testing::PrintToString(Log::Lines());

    other.Exec("COMMIT");
    store->SetInt("HighScore", 1);
    // With the lock gone, one sync stores the new HighScore together with the values refused
    // earlier.
    EXPECT_TRUE(store->SyncNow());
    EXPECT_EQ(store->Unsaved(), 0u);
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetFloat("Coin"), 75.0f);
    EXPECT_EQ(reopened->GetInt("Level"), 6);
    EXPECT_EQ(reopened->GetInt("HighScore"), 1);
}

TEST_F(SqlitePrefsStoreTest, AfterASyncEverythingIsInTheStoreFileItself) {
    auto store = Open();
    for (int i = 0; i < 300; ++i) store->SetInt("Key" + std::to_string(i), i);
    store->SetFloat("Coin", 12.5f);
    ASSERT_TRUE(store->SyncNow());
    // Read the main file alone, as after a power cut that lost everything not flushed to it.
    sqlite3* db = nullptr;
    // immutable=1 makes SQLite skip locking and ignore a write-ahead log, so rows found only there
    // would not be counted. The store is still open here, so the sync alone has to have done the
    // work, not the close.
    const std::string uri = "file:" + DbFile().string() + "?immutable=1";
    ASSERT_EQ(sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // 300 keys and Coin.
    EXPECT_EQ(sqlite3_column_int(count, 0), 301);
    sqlite3_finalize(count);
    sqlite3_close(db);
    for (const char* journal : {"progress.db-writes0", "progress.db-writes1"})
        EXPECT_EQ(std::filesystem::file_size(dir / journal), 0u) << journal << " is emptied once synced";
}

TEST_F(SqlitePrefsStoreTest, ABusyStoreIsReadWhereItCanBeAndNeverMovedAside) {
    {
        auto first = Open();
        first->SetInt("Level", 4);
        first->SetFloat("Coin", 30.0f);
    }
    // Taken once the first store is closed, to compare with the file after all the cases have run.
    const std::string before = test::TempFolder::Read(DbFile());
    struct Case {
        const char* name;
        // Sets up whoever holds the file, then returns a store opened against that holder.
        std::function<std::unique_ptr<SqlitePrefsStore>()> holdAndOpen;
        bool readable;
    };
    // The holders live outside the lambdas, so they keep their hold after the lambda returns and
    // until the loop resets them.
    std::unique_ptr<SqlitePrefsStore> otherGame;
    std::unique_ptr<OtherConnection> other;
    const Case cases[] = {
        {"another game writes it",
         [&] {
             otherGame = Open();
             return Open();
         },
         true},
        {"another program is writing",
         [&] {
             other = std::make_unique<OtherConnection>(DbFile());
             other->Exec("BEGIN IMMEDIATE");
             return Open();
         },
         true},
        {"another program holds the file alone",
         [&] {
             other = std::make_unique<OtherConnection>(DbFile());
             // With a write-ahead log, BEGIN EXCLUSIVE by itself still admits readers; this
             // locking mode is what shuts them out and makes the case unreadable.
             other->Exec("PRAGMA locking_mode=EXCLUSIVE");
             other->Exec("BEGIN EXCLUSIVE");
             return Open();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        // Captures only what is said while opening; the newline count below then proves it was a
        // single line.
        testing::internal::CaptureStderr();
        auto store = c.holdAndOpen();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store->Durable());
        EXPECT_EQ(store->GetInt("Level"), c.readable ? 4 : 0);
        EXPECT_EQ(store->GetFloat("Coin"), c.readable ? 30.0f : 0.0f);
        store->SetInt("Level", 5);  // play goes on, in memory
        EXPECT_EQ(store->GetInt("Level"), 5);
        EXPECT_NE(said.find("new progress is kept in memory for this run"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // All holders must be gone before the reopen below, which has to find the old 4 and not
        // the 5 that lived in memory.
        store.reset();
        otherGame.reset();
        other.reset();
        EXPECT_TRUE(MovedAsideFiles().empty());
        EXPECT_EQ(Open()->GetInt("Level"), 4) << "the store is left as it was";
    }
    EXPECT_TRUE(test::TempFolder::Read(DbFile()) == before);
}

TEST_F(SqlitePrefsStoreTest, AReadOnlyStoreIsReadAndLeftAlone) {
    {
        auto store = Open();
        store->SetInt("Level", 7);
    }
    const std::string before = test::TempFolder::Read(DbFile());
    // Root writes through file modes, so the store is opened by a child that gave up root.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The modes are set while the child still has its first user, who owns the files; after
        // the change of user this would be refused.
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
        std::filesystem::permissions(DbFile(), std::filesystem::perms(0444));
        // The group goes first, because a process that has given up root may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        Log::Clear();
        auto store = Open();
        if (store->Durable()) _exit(11);
        if (store->GetInt("Level") != 7) _exit(12);
        store->SetInt("Level", 8);
        if (store->GetInt("Level") != 8) _exit(13);
        if (Log::CountContaining("cannot be written") != 1) _exit(14);
        // _exit skips destructors; a normal exit from the child could run clean-up that belongs to
        // the parent.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Write permission comes back before the checks, so that the fixture can delete the folder.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    std::filesystem::permissions(DbFile(), std::filesystem::perms(0644));
    // A child ended by a signal has no exit code to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not give up root; 11: writable; 12: not read; "
                                         "13: not kept in memory; 14: not said once";
    EXPECT_TRUE(MovedAsideFiles().empty());
    EXPECT_TRUE(test::TempFolder::Read(DbFile()) == before);
}

TEST_F(SqlitePrefsStoreTest, AStoreMadeWritableAgainIsWrittenAgain) {
    {
        auto store = Open();
        store->SetInt("Level", 7);
    }
    // As its user: root writes through file modes.
    const bool root = geteuid() == 0;
    // The child has to own the files, since it changes their modes itself after giving up root,
    // and the folder, where the store makes its journals.
    if (root) {
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            chown(e.path().c_str(), 65534, 65534);
        chown(dir.path().c_str(), 65534, 65534);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        std::filesystem::permissions(DbFile(), std::filesystem::perms(0444));
        // This store is a temporary, closed before the mode changes, so the next open starts
        // afresh.
        if (Open()->Durable()) _exit(11);  // read-only, as it should be
        std::filesystem::permissions(DbFile(), std::filesystem::perms(0644));
        auto store = Open();
        if (!store->Durable()) _exit(12);
        store->SetInt("Level", 8);
        // The sync is needed here because _exit leaves without closing the store.
        _exit(store->SyncNow() ? 0 : 13);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: could not give up root; 11: writable while read-only; 12: still "
           "read-only once writable; 13: not stored";
    EXPECT_EQ(Open()->GetInt("Level"), 8);
}

TEST_F(SqlitePrefsStoreTest, TwoGamesStartingTogetherOnAFreshFolderNeverMoveItAside) {
    // The outcome depends on how the two processes interleave, so the race is run 40 times, each
    // on a folder that does not exist yet.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const std::filesystem::path folder = dir / ("fresh" + std::to_string(round));
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (int g = 0; g < 2; ++g) {
            children[g] = fork();
            ASSERT_GE(children[g], 0);
            if (children[g] == 0) {
                // A read on the pipe ends only when every write end is closed, so a child keeping
                // its own copy would wait forever.
                close(go[1]);
                char c;
                if (read(go[0], &c, 1) != 0) _exit(3);  // both start when the pipe closes
                auto store = SqlitePrefsStore::OpenIn(folder);
                store->SetInt("Game" + std::to_string(g), 1);
                // Leaves without a sync or a close, so a durable game's value has to survive
                // through what was written at once. Code 0 means durable and 1 means in memory.
                _exit(store->Durable() ? 0 : 1);
            }
        }
        close(go[0]);
        // Closing the last write end lets both children go at the same moment.
        close(go[1]);
        int durable = 0;
        for (pid_t c : children) {
            int status = 0;
            waitpid(c, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_LE(WEXITSTATUS(status), 1);
            durable += WEXITSTATUS(status) == 0;
        }
        // Both can be durable if one game has finished before the other opens; two in-memory games
        // would mean that neither got the store.
        EXPECT_GE(durable, 1);
        for (const auto& e : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
        auto store = SqlitePrefsStore::OpenIn(folder);
        // A durable game left a 1 and an in-memory one left nothing, so the sum equals the number
        // of durable games, 1 or 2.
        EXPECT_EQ(store->GetInt("Game0") + store->GetInt("Game1"), durable);
    }
}

TEST_F(SqlitePrefsStoreTest, NotANumberIsRefusedAndTheStoredValueStays) {
    auto store = Open();
    store->SetFloat("Coin", 20.0f);
    // The refusal must leave the earlier 20 in place both in memory and, as the reopen shows, on
    // disk.
    store->SetFloat("Coin", std::nanf(""));
    EXPECT_EQ(store->GetFloat("Coin"), 20.0f);
    EXPECT_TRUE(Log::Contains("'Coin' refused"));
    store.reset();
    EXPECT_EQ(Open()->GetFloat("Coin"), 20.0f);
}

TEST_F(SqlitePrefsStoreTest, KeysAreDataNotSql) {
    // Pasted into the SQL text, this key would close the string and drop the table; it has to come
    // back as an ordinary name instead.
    const std::string key = "x'); DROP TABLE prefs; --";
    Open()->SetInt(key, 7);
    EXPECT_EQ(Open()->GetInt(key), 7);
}

}  // namespace
}  // namespace rs
