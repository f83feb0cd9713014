#pragma once
// What the stores' writers share: a journal beside progress.db, the batch, the thread (or none)
// and the retries. Write() appends a record to the journal (one small write to the operating
// system, no disk flush) and queues it; the writer then puts the queue in the store in one
// transaction, and now and then flushes the store to the disk and empties the journal. So a record
// survives the game being killed once Write() returns, and a power cut once it is flushed.
//
// Two ways to run:
// - Thread: a thread of its own commits and flushes; the caller never waits on the disk.
// - Inline: no thread at all (a build without threads, such as the browser's). Records are still
//   journaled at once; they are put in the store on the caller's thread at its flush points
//   (Flush(), and every `commitsPerFlush` records), so a killed game loses nothing either.
//
// Every record is numbered. The store keeps, in the same transaction as the records, the number
// of the last one it holds (table `journal`), so a replay skips what the store already has and an
// old record never comes back over a newer value, however the journal files were emptied.
//
// A record the store refuses (a full disk, a lock held past the wait) is kept in memory, in order,
// and tried again every kRetryEvery and with every later commit, until it is stored. What is at
// risk is said once on stderr, and again only when it changes; quitting with records still
// refused says how many are kept in the journal for the next start and how many are lost.
#include <sys/types.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/JournalFiles.h"

#ifndef RUNSHOT_NO_THREADS
#include <thread>
#endif

struct sqlite3;

namespace rs {

class ProgressDatabase;

class StoreWriter {
  public:
    enum class Threading { Thread, Inline };
    // Thread, unless the build has no threads.
    static Threading DefaultThreading();

    static constexpr std::size_t kMaxRecordBytes = 232;
    static constexpr std::chrono::seconds kRetryEvery{5};

    // One journal record as it lies in the file: a 4-byte magic, the 8-byte number, the writer's
    // own fields, a 4-byte checksum of everything before it.
    struct Record {
        std::uint64_t seq = 0;
        bool journaled = false;  // in the journal: safe from a killed game before it is stored
        std::uint16_t size = 0;
        std::array<unsigned char, kMaxRecordBytes> bytes{};
    };

    // What one kind of writer brings.
    class Format {
      public:
        virtual ~Format();
        // The size of the whole, well-formed record at `at` (`left` bytes there), checksum
        // included; 0 when there is none (a record cut short by a power cut, or garbled).
        virtual std::size_t Parse(const unsigned char* at, std::size_t left) const = 0;
        // Puts the records in the store, oldest first, inside the transaction the writer opened.
        // False when the store refused one.
        virtual bool Store(sqlite3* db, const std::vector<Record>& records) = 0;
        // Drops records a later one makes pointless (the older values of one key), keeping the
        // order. The refused records are kept this way, so they never grow past what they hold.
        virtual void Coalesce(std::vector<Record>& records) const;
    };

    struct Settings {
        const char* log = "";             // the start of its lines: "progress"
        const char* things = "";          // what it writes: "values"
        const char* suffix = "";          // of its journal files and its row in `journal`: "-writes"
        std::size_t commitsPerFlush = 1;  // records stored between its own flushes to the disk
        Threading threading = Threading::Thread;
    };

    StoreWriter(Format& format, Settings settings);
    // Stores and flushes what is waiting, then stops; says what could not be stored.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Opens a connection and the journal, replays what an earlier run left in the journal, then
    // starts the thread (Thread). False (with a line said) when the store cannot be written.
    bool Start(const ProgressDatabase& db);
    Threading Mode() const { return settings_.threading; }

    // Caller's thread. `record` holds the writer's fields; its magic, number and checksum are
    // set here. Allocates nothing while the queue has room.
    void Write(Record& record);
    // Starts a store and flush of everything so far: returns at once (Thread), or does it (Inline).
    void Flush();
    // The same, waiting until it is done. True when everything so far is in the store and on disk.
    bool FlushNow();
    // Records written and not yet in the store, oldest first (the refused, then the waiting).
    std::vector<Record> Unstored() const;
    // Records the store refused and that are not stored yet.
    std::size_t Refused() const;
    // Whether every record written so far is in the store (none refused, storing or queued).
    bool AllStored() const;
    // Caller's thread: says on stderr what the writer met, once for each change.
    void ReportProblems();
    // Called (on the writer's thread, without its lock) each time records went into the store.
    void OnStored(std::function<void()> hook);

  private:
    void Replay();
    std::uint64_t StoredUpTo() const;
    void Run();
    // Under the lock; unlocks it while it works on the store.
    void Cycle(std::unique_lock<std::mutex>& lock);
    bool Commit(const std::vector<Record>& records, std::string& reason);
    // Under the lock: appends the record to the active journal file.
    void Appended(Record& record);
    // Under the lock: words what is wrong now, when that changed.
    void UpdateProblem();
    bool RetryDue() const;

    Format& format_;
    Settings settings_;
    std::filesystem::path store_;
    sqlite3* db_ = nullptr;  // used by one thread at a time: the writer's (or Replay's, or Inline's)
    JournalFiles journal_;
    std::array<off_t, 2> journalSize_{0, 0};  // where a record the disk took only in part is cut back to
    std::array<bool, 2> journalBroken_{false, false};  // garbled at its end: unused until emptied

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Record> queue_;    // written, not taken by the writer yet
    std::vector<Record> storing_;  // taken by the writer, on their way into the store
    std::vector<Record> refused_;  // the store refused them; tried again first
    std::vector<Record> batch_;    // the writer's own: refused_ and storing_ together
    int active_ = 0;               // the journal file records are appended to
    std::uint64_t nextSeq_ = 1;
    std::uint64_t flushRequested_ = 0, flushFinished_ = 0;
    bool flushOk_ = true, flushOwed_ = false, stopping_ = false, started_ = false;
    std::size_t storedSinceFlush_ = 0;
    std::chrono::steady_clock::time_point lastTry_{};

    // What is wrong now, worded by whichever thread saw it change and said by the caller's thread.
    bool journalFailing_ = false;
    std::string journalProblem_, journalReason_, refuseReason_, flushReason_;
    unsigned problemKinds_ = 0, spellKinds_ = 0;
    std::string problem_;
    std::uint64_t problemVersion_ = 0, said_ = 0;
    bool saidSomething_ = false;

    std::function<void()> onStored_;
#ifndef RUNSHOT_NO_THREADS
    std::thread thread_;
#endif
};

}  // namespace rs
