// Stored progress on a disk that fills up: on a small disk of its own (see SmallDisk), every
// acknowledged value is kept until it is stored, what is at risk is said once and truthfully, and
// nothing comes back older than it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/services/SqlitePrefsStore.h"
#include "services/KilledWriter.h"
#include "services/OtherConnection.h"
#include "services/SmallDisk.h"

namespace rs {
namespace {

class FullDiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!disk.Ready()) GTEST_SKIP() << "no small disk to fill: " << disk.Why();
        Log::Clear();
    }
    std::filesystem::path Data() const { return disk / "data"; }
    std::unique_ptr<SqlitePrefsStore> Open() const { return SqlitePrefsStore::OpenIn(Data()); }
    static std::string Key(int i) { return "Upgrade" + std::string(120, 'x') + std::to_string(i) + "Level"; }
    test::SmallDisk disk{1 << 20};
};

TEST_F(FullDiskTest, TheDiskFillingDuringPlayLosesNoValueAndSaysWhatIsAtRiskOnce) {
    auto store = Open();
    store->SetFloat("Coin", 1.0f);
    ASSERT_TRUE(store->SyncNow());
    disk.Fill();
    // Play goes on: values pile up until the store refuses them, and beyond.
    int written = 0;
    for (; written < 4000; ++written) {
        store->SetInt(Key(written), written);
        if (written % 50 == 49) {  // a flush point, waited for: the writer has met the disk by now
            store->SyncNow();
            if (store->Unsaved() > 0) break;
        }
    }
    ASSERT_GT(store->Unsaved(), 0u) << "the full disk never refused a value";
    for (int more = 0; more < 200; ++more, ++written) {
        store->SetInt(Key(written), written);
        store->SetFloat("Coin", static_cast<float>(written));
    }
    store->Sync();
    EXPECT_FALSE(store->SyncNow());
    for (int i = 0; i < written; ++i) ASSERT_EQ(store->GetInt(Key(i)), i) << "read back from memory";
    // Said once for each step for the worse (the journal, the flush, the store itself), never again.
    for (const char* step : {"journal cannot be written", "could not be flushed", "could not be stored ("})
        EXPECT_LE(Log::CountContaining(step), 1u) << step << ": " << testing::PrintToString(Log::Lines());
    EXPECT_EQ(Log::CountContaining("lost if the game is killed first"), 1u)
        << "the values the journal could not take are at risk, and that is said";

    disk.Free();
    EXPECT_TRUE(store->SyncNow()) << "a flush point after the disk has room stores everything";
    EXPECT_EQ(store->Unsaved(), 0u);
    EXPECT_EQ(Log::CountContaining("everything is stored again"), 1u);
    store.reset();
    auto reopened = Open();
    int lost = 0;
    for (int i = 0; i < written; ++i) lost += reopened->GetInt(Key(i)) != i;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(reopened->GetFloat("Coin"), static_cast<float>(written - 1));
}

// The store refuses first (another program holds it) while the journal still takes every value;
// then the disk fills and the journal stops too. The first line was true when said ("the next start
// stores it from the journal"); from then on values are at risk, and that must be said.
TEST_F(FullDiskTest, AJournalThatStopsAfterTheStoreRefusedSaysWhatIsNowAtRisk) {
    auto store = Open();
    store->SetFloat("Coin", 1.0f);
    ASSERT_TRUE(store->SyncNow());
    test::OtherConnection other(Data() / ProgressDatabase::kFileName);
    other.Exec("BEGIN IMMEDIATE");
    store->SetInt(Key(0), 0);
    EXPECT_FALSE(store->SyncNow());
    ASSERT_EQ(Log::CountContaining("the next start stores it from the journal"), 1u)
        << testing::PrintToString(Log::Lines());
    disk.Fill();
    int written = 1;
    for (; written < 400; ++written) store->SetInt(Key(written), written);
    EXPECT_FALSE(store->SyncNow());
    store->SetFloat("Coin", 2.0f);  // a write after the flush point says what the flush found
    EXPECT_EQ(Log::CountContaining("lost if the game is killed first"), 1u)
        << "the journal stopped taking values: " << testing::PrintToString(Log::Lines());

    other.Exec("ROLLBACK");
    disk.Free();
    EXPECT_TRUE(store->SyncNow());
    store.reset();
    auto reopened = Open();
    int lost = 0;
    for (int i = 0; i < written; ++i) lost += reopened->GetInt(Key(i)) != i;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(reopened->GetFloat("Coin"), 2.0f);
}

TEST_F(FullDiskTest, AfterTheDiskHasRoomAgainTheJournalTakesValuesAgain) {
    std::unique_ptr<SqlitePrefsStore> store;
    std::unique_ptr<test::OtherConnection> other;
    const int done = test::WriteUntilKilled(1, [&](int n) {
        if (n > 1) return;
        store = Open();
        disk.Fill();
        for (int i = 0; i < 50; ++i) store->SetInt(Key(i), i);  // the journal cannot take them
        disk.Free();
        if (!store->SyncNow()) _exit(4);
        other = std::make_unique<test::OtherConnection>(Data() / ProgressDatabase::kFileName);
        other->Exec("BEGIN IMMEDIATE");  // from here values are only in the journal
        store->SetFloat("Coin", 77.0f);
    });
    ASSERT_EQ(done, 1);
    EXPECT_EQ(Open()->GetFloat("Coin"), 77.0f);
}

TEST_F(FullDiskTest, AKillFollowedByAFullDiskKeepsTheJournalsValuesUntilTheyAreStored) {
    std::unique_ptr<SqlitePrefsStore> store;
    std::unique_ptr<test::OtherConnection> other;
    const int done = test::WriteUntilKilled(1, [&](int n) {
        if (n > 1) return;
        {
            auto first = Open();
            first->SetFloat("Coin", 386.0f);
        }
        store = Open();
        other = std::make_unique<test::OtherConnection>(Data() / ProgressDatabase::kFileName);
        other->Exec("BEGIN IMMEDIATE");
        store->SetFloat("Coin", 99999.0f);
        store->SetInt("Level", 50);
    });
    ASSERT_EQ(done, 1);
    disk.Fill();
    {
        auto next = Open();
        EXPECT_EQ(next->GetFloat("Coin"), 99999.0f);
        EXPECT_EQ(next->GetInt("Level"), 50);
        EXPECT_GT(next->Unsaved(), 0u) << "the full disk took the journal's values after all";
        disk.Free();
        next->SetInt("LevelPref", 4);
        EXPECT_TRUE(next->SyncNow());
    }
    auto last = Open();
    EXPECT_EQ(last->GetFloat("Coin"), 99999.0f);
    EXPECT_EQ(last->GetInt("Level"), 50);
    EXPECT_EQ(last->GetInt("LevelPref"), 4);
}

TEST_F(FullDiskTest, AStartOnAFullDiskStillReadsTheStoredProgress) {
    {
        auto store = Open();
        store->SetInt("Level", 5);
    }
    disk.Fill();
    auto store = Open();
    EXPECT_EQ(store->GetInt("Level"), 5);
    store->SetInt("Level", 6);  // in memory for the run
    EXPECT_EQ(store->GetInt("Level"), 6);
}

}  // namespace
}  // namespace rs
