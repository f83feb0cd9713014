#pragma once
// The table an autoplayed run prints of the levels it played: one row per level, as the state's
// "levels" list holds them.
#include <nlohmann/json.hpp>
#include <string>

namespace rs {

// A header and one line per entry of `levels` (LevelSummary's fields, with "seconds"): scene,
// level, seconds, shots, coins earned, doors taken, cylinders at the end, finale row reached (-
// for none) and the high score after it.
std::string LevelTable(const nlohmann::json& levels);

// The columns of the table as a spreadsheet takes it, in order: level, scene, seconds, shots,
// coinsEarned, coins, bought, doorsTaken, cylinders, finaleRow (empty for none), highScore, phase.
extern const char* const kLevelColumns[12];
// One CSV line of `row`'s values in those columns (no line end), and the header line.
std::string LevelCsvHeader();
std::string LevelCsvLine(const nlohmann::json& row);
// A header and a line per entry.
std::string LevelTableCsv(const nlohmann::json& levels);

// Writes the table to `file`: JSON (the levels as the state holds them) when its name ends in
// ".json", else CSV. False with `error` when it cannot be written.
bool WriteLevelTable(const std::string& file, const nlohmann::json& levels, std::string& error);

}  // namespace rs
