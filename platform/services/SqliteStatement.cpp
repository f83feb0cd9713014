/*
 * Wraps one prepared statement through its cycle: prepare, bind, step, read columns, reset. A
 * statement that failed to prepare holds null; Ready() tells, and Step() then answers
 * SQLITE_MISUSE. Ownership moves between objects but is not shared, so the handle is finalized
 * once.
 */
#include "platform/services/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace rs {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    // The persistent flag tells SQLite that the statement will be kept and reused. A null db skips
    // preparing and leaves the statement not ready.
    if (db && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test, moving an object onto itself would finalize the handle and then keep it.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
    return *this;
}

int SqliteStatement::Step() {
    return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE;
}

bool SqliteStatement::Run() {
    int rc = Step();
    while (rc == SQLITE_ROW) rc = Step();
    // The result is already in rc, so resetting here leaves the statement ready for new values
    // without losing the outcome.
    Reset();
    return rc == SQLITE_DONE;
}

void SqliteStatement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bindings; clearing them drops pointers to text the caller may free.
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::Double(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string_view SqliteStatement::Text(int column) const {
    // The text is fetched before its length because this call may convert the value. The view
    // lasts only until the next step, reset or conversion.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

}  // namespace rs
