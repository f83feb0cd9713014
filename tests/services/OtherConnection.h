#pragma once
// Another program's connection to a SQLite file, to hold its lock or look at it from outside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace rs::test {

struct OtherConnection {
    explicit OtherConnection(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db); }
    ~OtherConnection() { sqlite3_close(db); }
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3* db = nullptr;
};

}  // namespace rs::test
