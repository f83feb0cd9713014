#pragma once
// One prepared SQLite statement, finalized with its owner. Values go in through bound parameters
// only; text is bound without copying, so a bound string_view must outlive the Step() call.
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rs {

class SqliteStatement {
  public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Ready() const { return stmt_ != nullptr; }
    // Parameters count from 1, as in SQLite.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, double value);
    // The SQLite result code of one step: SQLITE_ROW, SQLITE_DONE or an error.
    int Step();
    // Steps to the end; true when the statement finished without error.
    bool Run();
    void Reset();

    // Columns of the current row, from 0.
    std::int64_t Int(int column) const;
    double Double(int column) const;
    std::string_view Text(int column) const;
    int ColumnType(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace rs
