#pragma once
// Stored progress in progress.db. Reads come from a cache loaded when the store opens. A write
// returns at once and survives the game being killed; Sync() makes everything written so far
// survive a power cut, without the caller waiting on the disk (see PrefsWriter). When the file
// cannot be written (busy, read-only, unusable folder) the store reads what it can and keeps new
// values in memory for the run; a write the file refuses is kept, said once, and tried again.
#include <filesystem>
#include <memory>

#include "platform/services/PrefsCache.h"
#include "platform/services/PrefsStore.h"
#include "platform/services/PrefsWriter.h"
#include "platform/services/ProgressDatabase.h"

namespace rs {

class SqlitePrefsStore : public PrefsStore {
  public:
    // `threading`: whether the writer has a thread of its own (see StoreWriter).
    explicit SqlitePrefsStore(std::shared_ptr<ProgressDatabase> db,
                              StoreWriter::Threading threading = StoreWriter::DefaultThreading());
    ~SqlitePrefsStore() override;
    static std::unique_ptr<SqlitePrefsStore> OpenIn(
        const std::filesystem::path& folder,
        StoreWriter::Threading threading = StoreWriter::DefaultThreading());

    int GetInt(std::string_view key) const override { return cache_.GetInt(key); }
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key) const override { return cache_.GetFloat(key); }
    // A value that is not a number is refused with a log line; the stored value stays.
    void SetFloat(std::string_view key, float value) override;
    std::vector<PrefEntry> All() const override { return cache_.All(); }
    void Sync() override;
    // Sync() and wait for it (quit, tests). True when everything so far is on the disk.
    bool SyncNow() override;

    // False when new progress is kept in memory only (the file could not be written).
    bool Durable() const { return writer_ != nullptr; }
    // Values the file refused so far and not yet saved by a retry.
    std::size_t Unsaved() const { return writer_ ? writer_->Refused() : 0; }

  private:
    void Load();
    void Save(std::string_view key, PrefKind kind, int intValue, float floatValue);

    std::shared_ptr<ProgressDatabase> db_;
    PrefsCache cache_;
    std::unique_ptr<PrefsWriter> writer_;  // goes first, flushing, while the file is still open
};

}  // namespace rs
