#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace rs {

// Checks a tuning file as `runshot validate` does: a JSON object whose every key the game declared
// (a misspelt one named with the key meant; TuningSchema::Typos), each document with only its
// record's members. One line per fault, each starting with the file; none when it is sound or
// not there.
std::vector<std::string> TuningFileFaults(const std::filesystem::path& file);

}  // namespace rs
