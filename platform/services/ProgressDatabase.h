#pragma once
// The one SQLite file (progress.db) that holds the stored progress and the analytics queue.
//
// Opening never fails the game. Only a file SQLite calls corrupt or not a database, one that fails
// its integrity check, or one whose tables of our names have another shape is damage: it is moved
// aside with a timestamped name and replaced by a fresh one. A file that is busy (another program
// holds its lock past a bounded wait) or read-only is left exactly as it is: its values are read
// when they can be, and new values are kept in memory for the run. A folder that cannot be used
// gives a database with nothing to read. Each of those is said once on stderr.
//
// One game at a time writes the file: the first to open it holds a lock on it for its run; another
// that opens it meanwhile waits a bounded time and then reads it without writing.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace rs {

class ProgressDatabase {
  public:
    static constexpr const char* kFileName = "progress.db";
    // How long opening waits for another program's lock before the file is used read-only.
    static constexpr int kOpenBusyMillis = 1000;
    // How long reading waits for a lock at the end of that second (another game checkpointing).
    static constexpr int kReadGraceMillis = 50;
    // The journal file that holds acknowledged writes not yet in the store (see PrefsWriter); the
    // writing game holds a lock on it.
    static constexpr const char* kWritesSuffix = "-writes";

    enum class Mode {
        Writable,  // values are read from the file and saved to it
        ReadOnly,  // values are read from the file; new values are kept in memory for the run
        Memory,    // nothing to read; values are kept in memory for the run
    };

    static std::shared_ptr<ProgressDatabase> OpenIn(const std::filesystem::path& folder);
    ~ProgressDatabase();
    ProgressDatabase(const ProgressDatabase&) = delete;
    ProgressDatabase& operator=(const ProgressDatabase&) = delete;

    // True when there is a file to read from (Writable or ReadOnly).
    bool IsOpen() const { return db_ != nullptr; }
    bool Writable() const { return mode_ == Mode::Writable; }
    Mode GetMode() const { return mode_; }
    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& Path() const { return path_; }
    // Where a damaged file was moved this run (empty when none was).
    const std::filesystem::path& MovedAside() const { return movedAside_; }

    // A second connection to the file for a thread of its own (Writable only; nullptr otherwise).
    // Commits on it reach the operating system without a disk flush; checkpoints flush.
    sqlite3* OpenConnection() const;
    // On such a connection's thread: makes every commit so far survive a power cut (a passive
    // checkpoint, which never holds up another writer, and a flush of what it could not copy).
    static bool FlushToDisk(sqlite3* connection, const std::filesystem::path& store);

  private:
    enum class OpenResult { Ok, Damaged, Busy, ReadOnly, Unwritable };
    explicit ProgressDatabase(std::filesystem::path path);
    OpenResult TryOpen(std::string& reason);
    bool OpenForReading(bool immutable);
    bool MoveAside(std::string& reason);
    // False when another game holds the lock (`unusable` empty) or the lock file cannot be used.
    bool LockForWriting(std::string& unusable);
    // Milliseconds left of the opening's bounded wait.
    int MillisLeft() const;
    void MatchSideFiles() const;
    void Close();

    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    Mode mode_ = Mode::Memory;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;  // held while this game writes the file
    std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace rs
