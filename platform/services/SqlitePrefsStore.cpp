/*
 * Keeps int and float values by key in memory and passes changes to a writer that stores them in a
 * database. The table is read once, in Load, with values the writer still holds laid over it;
 * after that a set goes to cache_ first and reaches the writer only if the cache answers true.
 * Without a writer (no database, a closed or a read-only one) sets stay in memory and SyncNow
 * answers false.
 */
#include "platform/services/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/services/SqliteStatement.h"

namespace rs {
namespace {

constexpr std::int64_t kIntKind = 0;
constexpr std::int64_t kFloatKind = 1;

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::shared_ptr<ProgressDatabase> db, StoreWriter::Threading threading)
    : db_(std::move(db)) {
    if (!db_ || !db_->IsOpen()) return;
    if (db_->Writable())
        writer_ = PrefsWriter::Start(*db_, threading);  // first: it saves what a killed run left
    Load();
}

SqlitePrefsStore::~SqlitePrefsStore() {
    // The writer was started on *db_, so it goes while the database is still held.
    writer_.reset();
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::OpenIn(const std::filesystem::path& folder,
                                                           StoreWriter::Threading threading) {
    return std::make_unique<SqlitePrefsStore>(ProgressDatabase::OpenIn(folder), threading);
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
            // 3000000000 is above the int maximum of 2147483647, so it falls through to the log
            // line instead of being cut to a wrong number.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                cache_.SetInt(key, static_cast<int>(v));
                continue;
            }
        } else if (kind == kFloatKind && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            // SQLite may hold a whole number as an integer, so a float row with 2 in it is read as
            // 2.0.
            cache_.SetFloat(key, static_cast<float>(select.Double(2)));
            continue;
        }
        Log::Printf("progress: stored value '%.*s' has an unexpected form; it reads as 0",
                    static_cast<int>(key.size()), key.data());
    }
    // Rows read before the error stay in cache_.
    if (rc != SQLITE_DONE)
        Log::Warn("progress: reading stored values stopped early (%s)", sqlite3_errmsg(db_->Handle()));
    // Values a killed run left in the journal that the store could not take yet are newer than
    // the file's: they are read over it, and kept until it takes them.
    if (writer_)
        for (const PrefEntry& e : writer_->Unstored()) {
            if (e.kind == PrefKind::Int)
                cache_.SetInt(e.key, e.intValue);
            else
                cache_.SetFloat(e.key, e.floatValue);
        }
}

void SqlitePrefsStore::SetInt(std::string_view key, int value) {
    if (cache_.SetInt(key, value)) Save(key, PrefKind::Int, value, 0.0f);
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Printf("progress: '%.*s' refused a value that is not a number; it keeps %g",
                    static_cast<int>(key.size()), key.data(), static_cast<double>(cache_.GetFloat(key)));
        return;
    }
    if (cache_.SetFloat(key, value)) Save(key, PrefKind::Float, 0, value);
}

void SqlitePrefsStore::Save(std::string_view key, PrefKind kind, int intValue, float floatValue) {
    if (!writer_) return;  // memory only, said when the store opened
    writer_->ReportProblems();
    writer_->Write(key, kind, intValue, floatValue);
}

void SqlitePrefsStore::Sync() {
    if (!writer_) return;
    writer_->ReportProblems();
    writer_->Flush();
}

bool SqlitePrefsStore::SyncNow() {
    if (!writer_) return false;
    const bool ok = writer_->FlushNow();
    // After FlushNow, so that trouble from this very flush is said before the answer goes back.
    writer_->ReportProblems();
    return ok;
}

}  // namespace rs
