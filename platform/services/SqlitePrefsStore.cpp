#include "platform/services/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace rs {
namespace {

constexpr std::int64_t kIntKind = 0;
constexpr std::int64_t kFloatKind = 1;

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::shared_ptr<ProgressDatabase> db) : db_(std::move(db)) {
    if (!db_ || !db_->IsOpen()) return;
    upsert_ =
        SqliteStatement(db_->Handle(), "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    if (!upsert_.Ready())
        Log::Printf("progress: cannot prepare saving (%s); progress is kept in memory for this run",
                    sqlite3_errmsg(db_->Handle()));
    Load();
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::OpenIn(const std::filesystem::path& folder,
                                                           Durability durability) {
    return std::make_unique<SqlitePrefsStore>(ProgressDatabase::OpenIn(folder, durability));
}

void SqlitePrefsStore::Load() {
    SqliteStatement select(db_->Handle(), "SELECT key, kind, value FROM prefs");
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        const std::string_view key = select.Text(0);
        const std::int64_t kind = select.Int(1);
        const int type = select.ColumnType(2);
        if (kind == kIntKind && type == SQLITE_INTEGER) {
            const std::int64_t v = select.Int(2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                cache_.SetInt(key, static_cast<int>(v));
                continue;
            }
        } else if (kind == kFloatKind && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            cache_.SetFloat(key, static_cast<float>(select.Double(2)));
            continue;
        }
        Log::Printf("progress: stored value '%.*s' has an unexpected form; it reads as 0",
                    static_cast<int>(key.size()), key.data());
    }
    if (rc != SQLITE_DONE)
        Log::Printf("progress: reading stored values stopped early (%s)", sqlite3_errmsg(db_->Handle()));
}

void SqlitePrefsStore::SetInt(std::string_view key, int value) {
    if (!cache_.SetInt(key, value) && unsaved_.empty()) return;  // unchanged: already in the file
    Persist(key, PrefKind::Int, value, 0.0f);
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Printf("progress: '%.*s' refused a value that is not a number; it keeps %g",
                    static_cast<int>(key.size()), key.data(), static_cast<double>(cache_.GetFloat(key)));
        return;
    }
    if (!cache_.SetFloat(key, value) && unsaved_.empty()) return;
    Persist(key, PrefKind::Float, 0, value);
}

bool SqlitePrefsStore::Save(std::string_view key, PrefKind kind, int intValue, float floatValue) {
    upsert_.Bind(1, key).Bind(2, kind == PrefKind::Int ? kIntKind : kFloatKind);
    if (kind == PrefKind::Int)
        upsert_.Bind(3, static_cast<std::int64_t>(intValue));
    else
        upsert_.Bind(3, static_cast<double>(floatValue));
    return upsert_.Run();
}

void SqlitePrefsStore::Persist(std::string_view key, PrefKind kind, int intValue, float floatValue) {
    if (!upsert_.Ready()) return;  // memory only, reported when the store opened
    if (Save(key, kind, intValue, floatValue)) {
        if (!unsaved_.empty()) RetryUnsaved();
        return;
    }
    if (!reportedFailure_) {
        Log::Printf("progress: could not save '%.*s' (%s); kept for this run and retried with the next save",
                    static_cast<int>(key.size()), key.data(), sqlite3_errmsg(db_->Handle()));
        reportedFailure_ = true;
    }
    auto same = [&](const PrefEntry& e) { return e.kind == kind && e.key == key; };
    auto it = std::find_if(unsaved_.begin(), unsaved_.end(), same);
    if (it == unsaved_.end())
        it = unsaved_.insert(unsaved_.end(), PrefEntry{std::string(key), kind, 0, 0.0f});
    it->intValue = intValue;
    it->floatValue = floatValue;
}

void SqlitePrefsStore::RetryUnsaved() {
    const std::size_t before = unsaved_.size();
    std::erase_if(unsaved_,
                  [&](const PrefEntry& e) { return Save(e.key, e.kind, e.intValue, e.floatValue); });
    if (unsaved_.empty()) {
        Log::Printf("progress: saved %zu values that were waiting", before);
        reportedFailure_ = false;
    }
}

}  // namespace rs
