#pragma once
// Stored progress in progress.db. Reads come from a cache loaded when the store opens; every write
// goes to the file before the call returns (see Durability for what that survives). When the file
// cannot be used the store keeps values in memory for the run; a write the file refuses is kept in
// memory, reported once, and retried with every later write.
#include <filesystem>
#include <memory>

#include "platform/services/PrefsCache.h"
#include "platform/services/PrefsStore.h"
#include "platform/services/ProgressDatabase.h"
#include "platform/services/SqliteStatement.h"

namespace rs {

class SqlitePrefsStore : public PrefsStore {
  public:
    explicit SqlitePrefsStore(std::shared_ptr<ProgressDatabase> db);
    static std::unique_ptr<SqlitePrefsStore> OpenIn(const std::filesystem::path& folder,
                                                    Durability durability = Durability::PowerLoss);

    int GetInt(std::string_view key) const override { return cache_.GetInt(key); }
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key) const override { return cache_.GetFloat(key); }
    // A value that is not a number is refused with a log line; the stored value stays.
    void SetFloat(std::string_view key, float value) override;
    std::vector<PrefEntry> All() const override { return cache_.All(); }

    // False when progress is kept in memory only (the file could not be used).
    bool Durable() const { return upsert_.Ready(); }
    // Writes the file refused so far and not yet saved by a retry.
    std::size_t Unsaved() const { return unsaved_.size(); }

  private:
    void Load();
    bool Save(std::string_view key, PrefKind kind, int intValue, float floatValue);
    void Persist(std::string_view key, PrefKind kind, int intValue, float floatValue);
    void RetryUnsaved();

    std::shared_ptr<ProgressDatabase> db_;
    SqliteStatement upsert_;
    PrefsCache cache_;
    std::vector<PrefEntry> unsaved_;
    bool reportedFailure_ = false;
};

}  // namespace rs
