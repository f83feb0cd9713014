/*
 * Turns a JSON list of level rows into text, either an aligned table or CSV. The aligned table
 * reads its fields through helpers that give zero for a missing or non-numeric value, while the
 * CSV leaves a missing cell empty. One column list drives both the CSV header and its lines, so
 * their order stays in step. The file writer picks JSON or CSV from the end of the file name.
 */
#include "app/LevelTable.h"

#include <cstdio>
#include <fstream>

namespace rs {
namespace {

// The type is tested before get, which throws on a null or a string.
long long Int(const nlohmann::json& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<long long>() : 0;
}

double Number(const nlohmann::json& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

std::string LevelTable(const nlohmann::json& levels) {
    std::string out = "scene  level  seconds  shots  coins  doors  cylinders  row  best\n";
    char line[160];
    for (const nlohmann::json& row : levels) {
        const auto finale = row.find("finaleRow");
        // The dash stays when no number is stored, so row 0 remains distinct from no row.
        char reached[16] = "-";
        if (finale != row.end() && finale->is_number())
            std::snprintf(reached, sizeof reached, "%lld", finale->get<long long>());
        // Each width matches its header word, 9 for cylinders say; a wider number pushes the rest
        // of its line right.
        std::snprintf(line, sizeof line, "%5lld  %5lld  %7.2f  %5lld  %5.0f  %5lld  %9lld  %3s  %4lld\n",
                      Int(row, "scene"), Int(row, "level"), Number(row, "seconds"), Int(row, "shots"),
                      Number(row, "coinsEarned"), Int(row, "doorsTaken"), Int(row, "cylinders"), reached,
                      Int(row, "highScore"));
        out += line;
    }
    return out;
}

const char* const kLevelColumns[12] = {"level",       "scene",     "seconds",   "shots",
                                       "coinsEarned", "coins",     "bought",    "doorsTaken",
                                       "cylinders",   "finaleRow", "highScore", "phase"};

std::string LevelCsvHeader() {
    std::string line;
    for (const char* column : kLevelColumns) line += (line.empty() ? "" : ",") + std::string(column);
    return line;
}

std::string LevelCsvLine(const nlohmann::json& row) {
    std::string line;
    bool first = true;
    for (const char* column : kLevelColumns) {
        if (!first) line += ',';
        first = false;
        const auto it = row.find(column);
        // The comma is already written, so an empty cell keeps later values under their own
        // columns.
        if (it == row.end() || it->is_null()) continue;
        if (it->is_string()) {
            line += it->get<std::string>();  // the phase: a word of the game's own, never a comma
        } else if (it->is_number_integer()) {
            // Written with every digit: the format below would turn 12345678901 into
            // 1.23456789e+10.
            line += std::to_string(it->get<long long>());
        } else if (it->is_number()) {
            char number[32];
            std::snprintf(number, sizeof number, "%.10g", it->get<double>());
            line += number;
        }
    }
    return line;
}

std::string LevelTableCsv(const nlohmann::json& levels) {
    std::string out = LevelCsvHeader() + "\n";
    for (const nlohmann::json& row : levels) out += LevelCsvLine(row) + "\n";
    return out;
}

bool WriteLevelTable(const std::string& file, const nlohmann::json& levels, std::string& error) {
    // The size test keeps the subtraction from wrapping on names shorter than five characters.
    const bool json = file.size() >= 5 && file.compare(file.size() - 5, 5, ".json") == 0;
    std::ofstream out(file);
    if (json)
        out << levels.dump(2) << "\n";
    else
        out << LevelTableCsv(levels);
    // Closing flushes what is still buffered, so a write that fails only then is seen by the test
    // below.
    out.close();
    if (out) return true;
    error = "could not write " + file;
    return false;
}

}  // namespace rs
