#pragma once
// Number texts as the game shows them, written into a caller's string (no allocation once the
// string has capacity).
//   "0"       the rounded whole number          12.6 -> "13"
//   "0.0"     one rounded decimal               2.25 -> "2.3"
//   general   the shortest form that shows it   10 -> "10", 2.5 -> "2.5", 1e7 -> "10000000"
// Decimals are written with the system's decimal separator ("2,5" in a German locale).
#include <string>

namespace rs {

void FormatWhole(float value, std::string& out);
void FormatOneDecimal(float value, std::string& out);
// At most the seven significant digits a float holds, never in exponent form.
void FormatGeneral(float value, std::string& out);
// A power as bullets show it: one decimal when it has a fractional part, else whole.
void FormatPower(float value, std::string& out);

// The decimal separator of number texts. It is the system's (SystemDecimalSeparator), read once
// when the program starts; SetDecimalSeparator replaces it (tests, a language setting).
char DecimalSeparator();
void SetDecimalSeparator(char separator);
// The decimal separator of the locale the environment names (LC_ALL, LC_NUMERIC, LANG), read now;
// "." when none is set, the named locale is not installed or its separator is not one character.
char SystemDecimalSeparator();

}  // namespace rs
