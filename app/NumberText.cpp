/*
 * Reads typed numbers by requiring the conversion to end exactly where the text does, so 12x is
 * refused and not taken as 12. The stored int and float readers drop one leading plus, and on
 * refusal set a reason and leave the result untouched. The option checks reuse the seed and digit
 * tests, and an empty string from them means accepted.
 */
#include "app/NumberText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rs {
namespace {

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// from_chars takes no '+': one in front of a number is let through.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" and a lone "+" keep their plus and are refused by the callers.
    return !text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-' ? text.substr(1) : text;
}

}  // namespace

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    if (!AllDigits(text)) return std::nullopt;
    std::uint64_t value = 0;
    // Only digits get this far, so what can still fail is the range: 18446744073709551616 is one
    // too many.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool ParseStoredInt(std::string_view text, int& out, std::string& why) {
    const std::string_view digits = WithoutPlus(text);
    long long value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number too long for long long still ends at its last digit, so it passes here and gets the
    // range reason below.
    if (digits.empty() || end != digits.data() + digits.size() ||
        (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        why = "is not a whole number";
        return false;
    }
    if (ec == std::errc::result_out_of_range || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        why = "is outside what a stored int holds (-2147483648 to 2147483647)";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ParseStoredFloat(std::string_view text, float& out, std::string& why) {
    // strtod, not from_chars: the browser's C++ library reads no floats with from_chars. What
    // strtod takes beyond it (spaces in front, a second '+', hexadecimal) is refused first.
    const std::string number(WithoutPlus(text));
    if (number.empty() || std::isspace(static_cast<unsigned char>(number.front())) || number.front() == '+' ||
        number.find_first_of("xX") != std::string::npos) {
        why = "is not a number";
        return false;
    }
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be mistaken for its own.
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size()) {
        why = "is not a number";
        return false;
    }
    // ERANGE covers both ends: 1e999 comes back huge and is refused, 1e-999 comes back tiny and
    // becomes 0.
    if (errno == ERANGE) {
        // Too small even for a double is zero to a float; too large is too large.
        if (std::fabs(value) > 1.0) {
            why = "is outside what a stored float holds";
            return false;
        }
        value = 0;
    }
    // strtod also accepts the words inf and nan, without a range error.
    if (!std::isfinite(value)) {
        why = "is not a finite number";
        return false;
    }
    // Compared as a double, before the cast: 1e39 does not fit a float, and converting it would be
    // undefined.
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        why = "is outside what a stored float holds";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

CLI::Validator SeedText() {
    return CLI::Validator(
        [](std::string& text) {
            return ParseSeed(text)
                       ? std::string()
                       : "a seed is a whole number from 0 to 18446744073709551615, not '" + text + "'";
        },
        "SEED");
}

CLI::Validator DigitsOnly() {
    return CLI::Validator(
        [](std::string& text) {
            return AllDigits(text) ? std::string() : "'" + text + "' is not a whole number of digits";
        },
        "NUMBER");
}

}  // namespace rs
