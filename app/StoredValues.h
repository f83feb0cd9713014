#pragma once
// --set-int and --set-float KEY=V: stored values written before the first scene loads, the same
// for every subcommand that takes them (simulate, play, screenshot).
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace rs {

struct StoredValues {
    std::vector<std::string> ints, floats;
};

// Adds --set-int and --set-float to the subcommand.
void AddStoredValueOptions(CLI::App& sub, StoredValues& values);
// Writes them to the installed stored progress; false (with a message naming `command`) on a bad
// one, before anything of it is written.
bool WriteStoredValues(const StoredValues& values, const char* command);
// Splits "KEY=V"; false when either side is empty or there is no '='.
bool ParseAssignment(const std::string& arg, std::string& key, std::string& value);

}  // namespace rs
