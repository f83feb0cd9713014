#include "platform/services/ProgressDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/JournalFiles.h"
#include "platform/services/SqliteStatement.h"

namespace rs {
namespace {

constexpr const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT NOT NULL, kind INTEGER NOT NULL, value NOT NULL, "
    "PRIMARY KEY(key, kind)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, "
    "name TEXT NOT NULL, level INTEGER NOT NULL, uid TEXT, delivered INTEGER, scene INTEGER, session TEXT, "
    "version TEXT, platform TEXT, data TEXT);"
    "CREATE TABLE IF NOT EXISTS journal(name TEXT PRIMARY KEY, seq INTEGER NOT NULL);"
    "COMMIT;";

// A file from before events were delivered gets the columns delivery needs: an id for each event
// (the endpoint drops an event it has seen) and when the endpoint acknowledged it (NULL: pending).
constexpr const char* kEventsDelivery =
    "BEGIN IMMEDIATE;"
    "ALTER TABLE events ADD COLUMN uid TEXT;"
    "ALTER TABLE events ADD COLUMN delivered INTEGER;"
    "UPDATE events SET uid = lower(hex(randomblob(16))) WHERE uid IS NULL;"
    "COMMIT;";
constexpr const char* kEventsIndex = "CREATE UNIQUE INDEX IF NOT EXISTS events_uid ON events(uid)";
// A file from before events said where and in which run they happened gets those columns (NULL in
// the events it already holds).
constexpr const char* kEventsContext =
    "BEGIN IMMEDIATE;"
    "ALTER TABLE events ADD COLUMN scene INTEGER;"
    "ALTER TABLE events ADD COLUMN session TEXT;"
    "ALTER TABLE events ADD COLUMN version TEXT;"
    "ALTER TABLE events ADD COLUMN platform TEXT;"
    "ALTER TABLE events ADD COLUMN data TEXT;"
    "COMMIT;";

// Statements the stores will prepare, and the columns their writes fill; a file whose tables do
// not fit them is not ours to use.
struct ShapeCheck {
    const char* table;
    const char* sql;
    std::initializer_list<std::string_view> written;  // every other column may be left empty
};
const ShapeCheck kShapeChecks[] = {
    {"prefs", "SELECT key, kind, value FROM prefs LIMIT 0", {"key", "kind", "value"}},
    {"events", "SELECT id, time, name, level FROM events LIMIT 0", {"id", "time", "name", "level", "uid"}},
    {"journal", "SELECT name, seq FROM journal LIMIT 0", {"name", "seq"}}};

// Why a table of ours in the file does not fit (empty when it does, or is not there yet).
std::string Unfit(sqlite3* db, const ShapeCheck& check) {
    SqliteStatement kind(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE");
    kind.Bind(1, std::string_view(check.table));
    if (kind.Step() != SQLITE_ROW) return {};
    if (kind.Text(0) != "table")
        return "'" + std::string(check.table) + "' is a " + std::string(kind.Text(0));
    if (!SqliteStatement(db, check.sql).Ready()) return sqlite3_errmsg(db);
    // A column the writes leave out that may not be left empty would refuse (or silently drop) them.
    SqliteStatement columns(
        db, "SELECT name FROM pragma_table_info(?1) WHERE \"notnull\" AND dflt_value IS NULL");
    columns.Bind(1, std::string_view(check.table));
    while (columns.Step() == SQLITE_ROW) {
        const std::string_view column = columns.Text(0);
        if (std::find(check.written.begin(), check.written.end(), column) == check.written.end())
            return "'" + std::string(check.table) + "' has a column '" + std::string(column) +
                   "' that must be filled";
    }
    return {};
}

// SQLite tells of a rolled-back journal only through its log; opening listens for it on its thread.
thread_local std::string* tOpenNotices = nullptr;

void SqliteLog(void*, int code, const char* message) {
    if (tOpenNotices && code == SQLITE_NOTICE_RECOVER_ROLLBACK) *tOpenNotices = message ? message : "";
}

const bool kLogInstalled = [] {
    // Before SQLite's first use; when something used it earlier, there is simply no notice.
    return sqlite3_config(SQLITE_CONFIG_LOG, &SqliteLog, nullptr) == SQLITE_OK;
}();

// A path as SQLite's file: URIs take it: '%', '?' and '#' would end it or change it.
std::string UriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

ProgressDatabase::ProgressDatabase(std::filesystem::path path) : path_(std::move(path)) {}

ProgressDatabase::~ProgressDatabase() {
    Close();
    if (lockFd_ >= 0) ::close(lockFd_);
}

void ProgressDatabase::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::shared_ptr<ProgressDatabase> ProgressDatabase::OpenIn(const std::filesystem::path& folder) {
    (void)kLogInstalled;
    std::shared_ptr<ProgressDatabase> db(new ProgressDatabase(folder / kFileName));
    // A folder that cannot be made, read or reached (a loop of links, a path too long) leaves the
    // game in memory; nothing here may throw.
    std::error_code made, is;
    std::filesystem::create_directories(folder, made);
    if (!std::filesystem::is_directory(folder, is)) {
        const std::error_code& ec = made ? made : is;
        Log::Warn("progress: cannot use the data folder (%s); progress is kept in memory for this run ('%s')",
                  ec ? ec.message().c_str() : "not a folder", folder.c_str());
        return db;
    }
    db->MatchSideFiles();
    std::string reason;
    std::string notice;
    tOpenNotices = &notice;
    // Every wait of the opening together (SQLite's, the tries again, the game's lock) is bounded.
    db->deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenBusyMillis);
    OpenResult result = db->TryOpen(reason);
    // SQLite answers busy at once where waiting could not help it (another game is setting up a
    // fresh file, say); try again within the same bound.
    while (result == OpenResult::Busy && db->MillisLeft() > 0) {
        ::usleep(10 * 1000);
        result = db->TryOpen(reason);
    }
    if (result == OpenResult::Damaged) {
        std::string moveReason;
        if (!db->MoveAside(moveReason)) {
            tOpenNotices = nullptr;
            Log::Warn(
                "progress: '%s' is damaged (%s) and could not be moved aside (%s); progress is kept in "
                "memory for this run",
                db->path_.c_str(), reason.c_str(), moveReason.c_str());
            return db;
        }
        Log::Warn("progress: the damaged store was moved aside to '%s' and a fresh one started (%s)",
                  db->movedAside_.c_str(), reason.c_str());
        result = db->TryOpen(reason);
    }
    tOpenNotices = nullptr;
    if (!notice.empty())
        Log::Warn("progress: '%s' held an unfinished change, which was rolled back (%s)", db->path_.c_str(),
                  notice.c_str());
    switch (result) {
        case OpenResult::Ok:
            if (db->LockForWriting(reason)) {
                db->mode_ = Mode::Writable;
                break;
            }
            result = reason.empty() ? OpenResult::Busy : OpenResult::ReadOnly;
            if (reason.empty()) reason = "another game holds it";
            [[fallthrough]];
        case OpenResult::Busy:
        case OpenResult::ReadOnly:
        case OpenResult::Unwritable: {
            const bool busy = result == OpenResult::Busy;
            // Read what can be read, and leave the file exactly as it is.
            const bool read = db->OpenForReading(/*immutable=*/false) || (!busy && db->OpenForReading(true));
            db->mode_ = read ? Mode::ReadOnly : Mode::Memory;
            Log::Warn("progress: '%s' %s (%s); %s, and new progress is kept in memory for this run",
                      db->path_.c_str(), busy ? "is in use by another program" : "cannot be written",
                      reason.c_str(), read ? "the stored progress is read from it" : "it cannot be read");
            break;
        }
        case OpenResult::Damaged:
            Log::Warn("progress: cannot use '%s' (%s); progress is kept in memory for this run",
                      db->path_.c_str(), reason.c_str());
            break;
    }
    return db;
}

ProgressDatabase::OpenResult ProgressDatabase::TryOpen(std::string& reason) {
    Close();
    auto fail = [&](int code, const std::string& message = {}) {
        if (!message.empty())
            reason = message;
        else
            reason = db_ && sqlite3_errcode(db_) == code ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        Close();
        switch (code & 0xff) {
            case SQLITE_CORRUPT:
            case SQLITE_NOTADB:
                return OpenResult::Damaged;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return OpenResult::Busy;
            case SQLITE_READONLY:
            case SQLITE_PERM:
            case SQLITE_CANTOPEN:
            case SQLITE_AUTH:
                return OpenResult::ReadOnly;
            default:  // a full disk, an I/O error, no memory
                return OpenResult::Unwritable;
        }
    };
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, MillisLeft());
    if (sqlite3_db_readonly(db_, "main") == 1) {  // SQLite fell back to reading a file it cannot write
        reason = "the file is read-only";
        Close();
        return OpenResult::ReadOnly;
    }
    {
        SqliteStatement check(db_, "PRAGMA quick_check");
        if (!check.Ready()) return fail(sqlite3_extended_errcode(db_));
        rc = check.Step();
        if (rc != SQLITE_ROW) return fail(rc);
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
    for (const ShapeCheck& check : kShapeChecks) {
        const std::string unfit = Unfit(db_, check);
        if (!unfit.empty()) {
            reason = "unexpected tables: " + unfit;
            Close();
            return OpenResult::Damaged;
        }
    }
    // Commits reach the operating system without a disk flush; the writing thread checkpoints.
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0"}) {
        rc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !SqliteStatement(db_, "SELECT uid, delivered FROM events LIMIT 0").Ready())
        rc = sqlite3_exec(db_, kEventsDelivery, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK &&
        !SqliteStatement(db_, "SELECT scene, session, version, platform, data FROM events LIMIT 0").Ready())
        rc = sqlite3_exec(db_, kEventsContext, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_, kEventsIndex, nullptr, nullptr, nullptr);
        // Events sharing an id (written by hand, or by another program) are kept as they are: the
        // endpoint drops an id it has seen, and a replay skips what the store holds by its number.
        if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE) {
            Log::Printf("progress: '%s': some events share an id; they are kept as they are", path_.c_str());
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db_);
        const std::string message = sqlite3_errmsg(db_);  // before the rollback, which has its own answer
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        switch (code & 0xff) {
            case SQLITE_ERROR:
            case SQLITE_CONSTRAINT:
            case SQLITE_MISMATCH:
                reason = "unexpected tables: " + message;
                Close();
                return OpenResult::Damaged;
            default:
                return fail(code, message);
        }
    }
    return OpenResult::Ok;
}

bool ProgressDatabase::OpenForReading(bool immutable) {
    Close();
    // An immutable open reads the file as it lies (for read-only media, where no lock can be taken).
    const std::string uri = "file:" + UriPath(path_.string()) + (immutable ? "?immutable=1" : "?mode=ro");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path_, ec) ||
        sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        Close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, std::max(MillisLeft(), kReadGraceMillis));
    SqliteStatement probe(db_, "SELECT key, kind, value FROM prefs LIMIT 1");
    const int rc = probe.Ready() ? probe.Step() : SQLITE_ERROR;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        probe = SqliteStatement();
        Close();
        return false;
    }
    return true;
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

bool ProgressDatabase::LockForWriting(std::string& unusable) {
    unusable.clear();
    lockFd_ = JournalFiles::OpenRegular(path_.string() + kWritesSuffix, 0, unusable);
    if (lockFd_ < 0) return false;
    for (;;) {
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK || MillisLeft() <= 0) break;
        ::usleep(10 * 1000);
    }
    ::close(lockFd_);
    lockFd_ = -1;
    return false;
}

int ProgressDatabase::MillisLeft() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, kOpenBusyMillis));
}

void ProgressDatabase::MatchSideFiles() const {
    // SQLite makes its -wal and -shm files with the store's modes: a run on a read-only store
    // leaves them read-only, and they would keep the store read-only once it is writable again.
    struct stat store {};
    if (::stat(path_.c_str(), &store) != 0 || ::access(path_.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path_.string() + suffix;
        struct stat st {};
        if (::lstat(side.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (::access(side.c_str(), W_OK) != 0) ::chmod(side.c_str(), store.st_mode & 0777);
    }
}

sqlite3* ProgressDatabase::OpenConnection() const {
    if (mode_ != Mode::Writable) return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMillis);
    for (const char* pragma : {"PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0"})
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    return db;
}

bool ProgressDatabase::FlushToDisk(sqlite3* connection, const std::filesystem::path& store) {
    // A passive checkpoint flushes the journal, copies it into the file and flushes that; it never
    // holds up another writer. Frames it could not copy (a reader still uses them) are made safe by
    // flushing the journal itself.
    int logFrames = 0, copiedFrames = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) return false;
    if (rc == SQLITE_OK && copiedFrames >= logFrames) return true;
    const std::string wal = store.string() + "-wal";
    const int fd = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fdatasync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace rs
