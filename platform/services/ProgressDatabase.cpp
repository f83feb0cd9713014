#include "platform/services/ProgressDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/SqliteStatement.h"

namespace rs {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT NOT NULL, kind INTEGER NOT NULL, value NOT NULL, "
    "PRIMARY KEY(key, kind)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, "
    "name TEXT NOT NULL, level INTEGER NOT NULL);";

// Statements the stores will prepare; a file whose tables do not fit them is not ours to use.
struct ShapeCheck {
    const char* table;
    const char* sql;
};
constexpr ShapeCheck kShapeChecks[] = {{"prefs", "SELECT key, kind, value FROM prefs LIMIT 0"},
                                       {"events", "SELECT id, time, name, level FROM events LIMIT 0"}};

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool IsWriteRefusal(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_FULL ||
           primary == SQLITE_IOERR;
}

}  // namespace

ProgressDatabase::ProgressDatabase(std::filesystem::path path, Durability durability)
    : path_(std::move(path)), durability_(durability) {}

ProgressDatabase::~ProgressDatabase() {
    Close();
}

void ProgressDatabase::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::shared_ptr<ProgressDatabase> ProgressDatabase::OpenIn(const std::filesystem::path& folder,
                                                           Durability durability) {
    std::shared_ptr<ProgressDatabase> db(new ProgressDatabase(folder / kFileName, durability));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Log::Printf("progress: cannot use the data folder '%s' (%s); progress is kept in memory for this run",
                    folder.c_str(), ec ? ec.message().c_str() : "not a folder");
        return db;
    }
    std::string reason;
    OpenResult result = db->TryOpen(reason);
    if (result == OpenResult::Damaged) {
        std::string moveReason;
        if (!db->MoveAside(moveReason)) {
            Log::Printf(
                "progress: '%s' is unreadable (%s) and could not be moved aside (%s); progress is kept "
                "in memory for this run",
                db->path_.c_str(), reason.c_str(), moveReason.c_str());
            return db;
        }
        Log::Printf("progress: unreadable store moved aside to '%s', starting a fresh store (%s)",
                    db->movedAside_.c_str(), reason.c_str());
        result = db->TryOpen(reason);
    }
    if (result != OpenResult::Ok) {
        Log::Printf("progress: cannot write '%s' (%s); progress is kept in memory for this run",
                    db->path_.c_str(), reason.c_str());
    }
    return db;
}

ProgressDatabase::OpenResult ProgressDatabase::TryOpen(std::string& reason) {
    Close();
    const bool existed = std::filesystem::exists(path_);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, bool damaged) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        Close();
        return damaged ? OpenResult::Damaged : OpenResult::Unwritable;
    };
    if (rc != SQLITE_OK)
        return fail(rc, existed && std::filesystem::is_regular_file(path_) && !IsWriteRefusal(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 250);

    {
        SqliteStatement check(db_, "PRAGMA quick_check");
        if (!check.Ready()) return fail(sqlite3_errcode(db_), !IsWriteRefusal(sqlite3_errcode(db_)));
        rc = check.Step();
        if (rc != SQLITE_ROW) return fail(rc, !IsWriteRefusal(rc));
        if (check.Text(0) != "ok") {
            const std::string_view report = check.Text(0);
            reason =
                "integrity check: " + std::string(report.substr(0, report.find('\n', report.find('\n') + 1)));
            std::replace(reason.begin(), reason.end(), '\n', ' ');
            Close();
            return OpenResult::Damaged;
        }
    }
    // Tables of ours that already exist must fit the statements the stores prepare; a file with
    // other tables of those names is not ours to change.
    for (const auto& [table, sql] : kShapeChecks) {
        SqliteStatement exists(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        exists.Bind(1, std::string_view(table));
        if (exists.Step() != SQLITE_ROW) continue;
        SqliteStatement shape(db_, sql);
        if (!shape.Ready()) {
            reason = std::string("unexpected tables: ") + sqlite3_errmsg(db_);
            Close();
            return OpenResult::Damaged;
        }
    }
    const char* sync =
        durability_ == Durability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    for (const char* pragma : {"PRAGMA journal_mode=WAL", sync}) {
        rc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, !IsWriteRefusal(rc));
    }
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, !IsWriteRefusal(rc));
    return OpenResult::Ok;
}

bool ProgressDatabase::MoveAside(std::string& reason) {
    Close();
    const std::string base = path_.string() + ".damaged-" + Stamp();
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // The journal files belong to the damaged file; they go with it so nothing is lost or replayed.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path_.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, target.string() + suffix, ec);
    }
    movedAside_ = target;
    return true;
}

}  // namespace rs
