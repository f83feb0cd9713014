#pragma once
// The one SQLite file (progress.db) that holds the stored progress and the analytics queue.
// Opening never fails the game: a damaged file is moved aside with a timestamped name and replaced
// by a fresh one; a folder that cannot be written gives a database that is not open, and its users
// keep their data in memory for the run. Each of those is reported once in the log.
#include <filesystem>
#include <memory>

#include "platform/services/Durability.h"

struct sqlite3;

namespace rs {

class ProgressDatabase {
  public:
    static constexpr const char* kFileName = "progress.db";

    static std::shared_ptr<ProgressDatabase> OpenIn(const std::filesystem::path& folder,
                                                    Durability durability = Durability::PowerLoss);
    ~ProgressDatabase();
    ProgressDatabase(const ProgressDatabase&) = delete;
    ProgressDatabase& operator=(const ProgressDatabase&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& Path() const { return path_; }
    Durability GetDurability() const { return durability_; }
    // Where a damaged file was moved this run (empty when none was).
    const std::filesystem::path& MovedAside() const { return movedAside_; }

  private:
    enum class OpenResult { Ok, Damaged, Unwritable };
    ProgressDatabase(std::filesystem::path path, Durability durability);
    OpenResult TryOpen(std::string& reason);
    bool MoveAside(std::string& reason);
    void Close();

    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    Durability durability_;
    sqlite3* db_ = nullptr;
};

}  // namespace rs
