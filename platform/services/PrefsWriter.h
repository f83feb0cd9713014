#pragma once
// Saves stored progress off the frame thread, through the stores' shared writer (StoreWriter):
// Write() journals the value and returns at once, so it survives the game being killed; Flush()
// has everything so far put in progress.db and flushed to the disk, so it also survives a power
// cut. Opening the store replays a journal left by a game that was killed.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/services/PrefsStore.h"
#include "platform/services/StoreWriter.h"

namespace rs {

class ProgressDatabase;

class PrefsWriter final : StoreWriter::Format {
  public:
    static constexpr std::size_t kMaxKeyBytes = 200;
    // Values stored between the writer's own flushes when no level boundary asks for one.
    static constexpr std::size_t kCommitsPerFlush = 256;

    // Replays what an earlier run left in the journal, then starts writing. nullptr (with a line
    // said) when the store cannot be written.
    static std::unique_ptr<PrefsWriter> Start(
        const ProgressDatabase& db, StoreWriter::Threading threading = StoreWriter::DefaultThreading());
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Keys longer than kMaxKeyBytes are refused with a log line.
    void Write(std::string_view key, PrefKind kind, int intValue, float floatValue);
    // Starts a store and flush of everything so far (see StoreWriter::Flush).
    void Flush() { writer_.Flush(); }
    // The same, waiting until it is done. True when everything so far is in the store and on disk.
    bool FlushNow() { return writer_.FlushNow(); }
    // Values the store refused so far (kept, and tried again).
    std::size_t Refused() const { return writer_.Refused(); }
    // Values written and not in the store yet, oldest first: the store reads them over its file.
    std::vector<PrefEntry> Unstored() const;
    // Says once on stderr what the writer met (a full disk, a refused write).
    void ReportProblems() { writer_.ReportProblems(); }
    StoreWriter::Threading Mode() const { return writer_.Mode(); }

  private:
    explicit PrefsWriter(StoreWriter::Threading threading);
    std::size_t Parse(const unsigned char* at, std::size_t left) const override;
    bool Store(sqlite3* db, const std::vector<StoreWriter::Record>& records) override;
    void Coalesce(std::vector<StoreWriter::Record>& records) const override;

    StoreWriter writer_;
};

}  // namespace rs
