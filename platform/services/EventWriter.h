#pragma once
// Puts analytics events in the `events` table of progress.db off the frame thread, the way
// PrefsWriter saves stored progress. Write() appends the event to a journal file beside the store
// (one small write to the operating system, no disk flush) and hands it to a thread of its own,
// which inserts it and flushes the store to the disk; so an event survives the game being killed
// once Write() returns, and a power cut a moment later, and the caller never waits on the disk.
// Starting replays what a killed game left in the journal; an event carries its id, so one that
// is both in the journal and in the table is kept once.
//
// When the file refuses an event (a full disk), it is kept in memory and tried again every few
// seconds and with every later event; quitting tries once more. Only an event that reached
// neither the journal nor the table before the game quit is lost, and that is said.
#include <sys/types.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AnalyticsEvent.h"
#include "platform/services/JournalFiles.h"

struct sqlite3;

namespace rs {

class ProgressDatabase;

class EventWriter {
  public:
    // How often events the file refused are tried again, when no new event comes.
    static constexpr std::chrono::seconds kRetryEvery{5};

    // Replays what an earlier run left in the journal, then starts the thread. nullptr (with a
    // line said) when the store cannot be written.
    static std::unique_ptr<EventWriter> Start(const ProgressDatabase& db);
    // Puts what is waiting in the store, then stops the thread.
    ~EventWriter();
    EventWriter(const EventWriter&) = delete;
    EventWriter& operator=(const EventWriter&) = delete;

    // Frame thread. Allocates nothing.
    void Write(const EventId& id, const AnalyticsEvent& event);
    // Waits until everything written so far is in the store and on the disk. True when it is.
    bool FlushNow();
    // Events written but not (yet) in the store, oldest first.
    std::vector<QueuedEvent> Waiting() const;
    // Frame thread: says once on stderr what the thread met (a full disk, a refused insert).
    void ReportProblems();
    // Called on the thread each time events went into the store (null: nothing).
    void OnStored(std::function<void()> hook);

  private:
    struct Pending {
        std::uint64_t seq = 0;
        EventId id{};
        AnalyticsEvent event;
        bool journaled = false;  // in the journal: safe from a killed game even before it is stored
    };

    EventWriter(std::filesystem::path store, sqlite3* connection);
    void Replay();
    void Run();
    bool Insert(const std::vector<Pending>& events);

    std::filesystem::path store_;
    sqlite3* db_ = nullptr;  // used only by the thread (and by Replay before it starts)
    JournalFiles journal_;
    std::array<off_t, 2> journalSize_{0, 0};  // where a record the disk took only in part is cut back to

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Pending> queue_;    // handed over by the frame thread
    std::vector<Pending> storing_;  // taken by the thread, not in the store yet; changed under the lock
    std::vector<Pending> refused_;  // the store refused them; tried again first
    int active_ = 0;                // the journal file the frame thread appends to
    std::uint64_t nextSeq_ = 1;
    std::uint64_t flushRequested_ = 0, flushFinished_ = 0;
    bool flushOk_ = true, stopping_ = false, journalFailed_ = false;
    std::string problem_;  // what the thread met, said by the frame thread
    bool problemSaid_ = true;
    std::function<void()> onStored_;
    std::thread thread_;
};

}  // namespace rs
