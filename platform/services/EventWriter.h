#pragma once
// Puts analytics events in the `events` table of progress.db off the frame thread, through the
// stores' shared writer (StoreWriter): Write() journals the event and returns at once, and the
// writer inserts it and flushes the store to the disk; so an event survives the game being killed
// once Write() returns, and a power cut a moment later. Starting replays what a killed game left
// in the journal; an event carries its id, so one that is both in the journal and in the table is
// kept once.
//
// When the file refuses an event (a full disk), it is kept in memory and tried again every few
// seconds and with every later event; quitting tries once more. Only an event that reached
// neither the journal nor the table before the game quit is lost, and that is said.
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/services/AnalyticsEvent.h"
#include "platform/services/StoreWriter.h"

namespace rs {

class ProgressDatabase;

class EventWriter final : StoreWriter::Format {
  public:
    // How often events the file refused are tried again, when no new event comes.
    static constexpr std::chrono::seconds kRetryEvery = StoreWriter::kRetryEvery;

    // Replays what an earlier run left in the journal, then starts writing, each event with the
    // session, version and platform of `client`. nullptr (with a line said) when the store cannot
    // be written.
    static std::unique_ptr<EventWriter> Start(
        const ProgressDatabase& db, const AnalyticsClient& client = {},
        StoreWriter::Threading threading = StoreWriter::DefaultThreading());
    EventWriter(const EventWriter&) = delete;
    EventWriter& operator=(const EventWriter&) = delete;

    // Frame thread. Allocates nothing.
    void Write(const EventId& id, const AnalyticsEvent& event);
    // Starts a store and flush of everything so far (see StoreWriter::Flush).
    void Flush() { writer_.Flush(); }
    // Waits until everything written so far is in the store and on the disk. True when it is.
    bool FlushNow() { return writer_.FlushNow(); }
    // Events written but not (yet) in the store, oldest first.
    std::vector<QueuedEvent> Waiting() const;
    // Whether every event written so far is in the table.
    bool AllStored() const { return writer_.AllStored(); }
    // Frame thread: says once on stderr what the writer met (a full disk, a refused insert).
    void ReportProblems() { writer_.ReportProblems(); }
    // Called on the writer's thread each time events went into the store (null: nothing).
    void OnStored(std::function<void()> hook) { writer_.OnStored(std::move(hook)); }
    StoreWriter::Threading Mode() const { return writer_.Mode(); }

  private:
    EventWriter(const AnalyticsClient& client, StoreWriter::Threading threading);
    std::size_t Parse(const unsigned char* at, std::size_t left) const override;
    bool Store(sqlite3* db, const std::vector<StoreWriter::Record>& records) override;

    StoreWriter writer_;
    // This run's, as they go into each record: the session's 16 bytes, the version and platform
    // NUL-padded.
    EventId session_{};
    std::array<char, AnalyticsClient::kVersionBytes> version_{};
    std::array<char, AnalyticsClient::kPlatformBytes> platform_{};
};

}  // namespace rs
