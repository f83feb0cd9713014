#pragma once
// Number texts as the game shows them, written into a caller's string (no allocation once the
// string has capacity).
//   "0"       the rounded whole number          12.6 -> "13"
//   "0.0"     one rounded decimal               2.25 -> "2.3"
//   general   the shortest form that shows it   10 -> "10", 2.5 -> "2.5", 1e7 -> "10000000"
// Decimals are written with the system's decimal separator ("2,5" in a German locale).
#include <cstddef>
#include <string>

namespace rs {

void FormatWhole(float value, std::string& out);
void FormatOneDecimal(float value, std::string& out);
// At most the seven significant digits a float holds, never in exponent form.
void FormatGeneral(float value, std::string& out);
// A power as bullets show it: one decimal when it has a fractional part, else whole.
void FormatPower(float value, std::string& out);

// The shortest text that reads back as the same float, always with a '.' (what std::to_chars
// writes for a float, which not every standard library has): in exponent form, "1.5e+01", or
// written out, "15", "0.001". NUL-terminated into `out`; answers the length, 0 when `size` is too
// small (64 always holds it).
std::size_t ShortestScientific(float value, char* out, std::size_t size);
std::size_t ShortestFixed(float value, char* out, std::size_t size);

// The decimal separator of number texts. It is the system's (SystemDecimalSeparator), read once
// when the program starts; SetDecimalSeparator replaces it (tests, a language setting).
char DecimalSeparator();
void SetDecimalSeparator(char separator);
// The decimal separator of the locale the environment names (LC_ALL, LC_NUMERIC, LANG), read now;
// "." when none is set, the named locale is not installed or its separator is not one character.
char SystemDecimalSeparator();

}  // namespace rs
