#pragma once
// Number texts as the game shows them, written into a caller's string (no allocation once the
// string has capacity).
//   "0"       the rounded whole number          12.6 -> "13"
//   "0.0"     one rounded decimal               2.25 -> "2.3"
//   general   the shortest form that shows it   10 -> "10", 2.5 -> "2.5"
#include <string>

namespace rs {

void FormatWhole(float value, std::string& out);
void FormatOneDecimal(float value, std::string& out);
void FormatGeneral(float value, std::string& out);
// A power as bullets show it: one decimal when it has a fractional part, else whole.
void FormatPower(float value, std::string& out);

}  // namespace rs
