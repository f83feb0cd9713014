/*
 * Lays out a JSON list of level summaries as fixed-width text, one line per entry. A field that is
 * absent or not a number becomes 0 through Int and Number, so an incomplete row still lines up.
 */
#include "app/LevelTable.h"

#include <cstdio>

namespace rs {
namespace {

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
        // The finale row is the one column that tells absent from 0: it prints "-", not 0, when no
        // number is stored.
        const auto finale = row.find("finaleRow");
        char reached[16] = "-";
        if (finale != row.end() && finale->is_number())
            std::snprintf(reached, sizeof reached, "%lld", finale->get<long long>());
        // %5.0f rounds the coins, where Int would cut them: 12.6 shows as 13.
        std::snprintf(line, sizeof line, "%5lld  %5lld  %7.2f  %5lld  %5.0f  %5lld  %9lld  %3s  %4lld\n",
                      Int(row, "scene"), Int(row, "level"), Number(row, "seconds"), Int(row, "shots"),
                      Number(row, "coinsEarned"), Int(row, "doorsTaken"), Int(row, "cylinders"), reached,
                      Int(row, "highScore"));
        out += line;
    }
    return out;
}

}  // namespace rs
