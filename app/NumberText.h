#pragma once
// Numbers typed on the command line, read strictly: the whole text and nothing else (no spaces, no
// sign where none fits), so that what runs is what was typed, or it is refused with a reason.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rs {

// A seed: a whole number from 0 to 18446744073709551615.
std::optional<std::uint64_t> ParseSeed(std::string_view text);
// A stored int: a whole number an int holds (a '+' or '-' sign allowed). False with `why`.
bool ParseStoredInt(std::string_view text, int& out, std::string& why);
// A stored float: a finite number a float holds; one too small for it becomes 0 (or the nearest
// float), as a float would hold it. False with `why`.
bool ParseStoredFloat(std::string_view text, float& out, std::string& why);

// Option checks: a seed; a whole number of digits only (then range-checked by the option).
CLI::Validator SeedText();
CLI::Validator DigitsOnly();

}  // namespace rs
