#pragma once
// Saves stored progress off the frame thread. Write() appends the value to a journal file beside
// the store (one small write to the operating system, no disk flush) and hands it to a thread of
// its own, which commits it to progress.db; so a value survives the game being killed once
// Write() returns, and the caller never waits on the disk. Flush() has the thread commit what is
// waiting and flush the store to the disk, so everything written so far also survives a power
// cut; then the journal is emptied. Opening the store replays a journal left by a game that was
// killed. The journal alternates between two files, so the thread empties one while the frame
// thread appends to the other.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/JournalFiles.h"
#include "platform/services/PrefsStore.h"

struct sqlite3;

namespace rs {

class ProgressDatabase;

class PrefsWriter {
  public:
    static constexpr std::size_t kMaxKeyBytes = 200;
    // Values committed between the thread's own flushes when no level boundary asks for one.
    static constexpr std::size_t kCommitsPerFlush = 256;

    // Replays what an earlier run left in the journal, then starts the thread. nullptr (with a
    // line said) when the store cannot be written.
    static std::unique_ptr<PrefsWriter> Start(const ProgressDatabase& db);
    // Commits and flushes what is waiting, then stops the thread.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Frame thread. Keys longer than kMaxKeyBytes are refused with a log line.
    void Write(std::string_view key, PrefKind kind, int intValue, float floatValue);
    // Frame thread: starts a commit and flush of everything so far, and returns at once.
    void Flush();
    // The same, waiting until it is done. True when everything so far is in the store and on disk.
    bool FlushNow();
    // Values the store refused so far (kept, and tried again with the next commit).
    std::size_t Refused() const;
    // Frame thread: says once on stderr what the thread met (a full disk, a refused write).
    void ReportProblems();

  private:
    struct Pending {
        std::uint64_t seq = 0;
        PrefKind kind = PrefKind::Int;
        std::int64_t intValue = 0;
        double floatValue = 0;
        std::uint16_t keyLength = 0;
        std::array<char, kMaxKeyBytes> key{};
        std::string_view Key() const { return {key.data(), keyLength}; }
    };

    PrefsWriter(std::filesystem::path store, sqlite3* connection);
    bool Replay();
    void Run();
    bool Commit(std::vector<Pending>& batch);
    bool FlushToDisk();

    std::filesystem::path store_;
    sqlite3* db_ = nullptr;  // used only by the thread (and by Replay before it starts)
    JournalFiles journal_;

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Pending> queue_;    // handed over by the frame thread
    std::vector<Pending> refused_;  // the store refused them; tried again first
    int active_ = 0;                // the journal file the frame thread appends to
    std::uint64_t nextSeq_ = 1;
    std::uint64_t flushRequested_ = 0, flushFinished_ = 0;
    bool flushOk_ = true, stopping_ = false;
    std::string problem_;  // what the thread met, said by the frame thread
    bool problemSaid_ = false;
    bool journalFailed_ = false;
    std::size_t commitsSinceFlush_ = 0;  // the thread's own
    std::thread thread_;
};

}  // namespace rs
