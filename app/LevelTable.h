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

}  // namespace rs
