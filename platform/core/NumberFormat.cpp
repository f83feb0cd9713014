#include "platform/core/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <stdexcept>

namespace rs {
namespace {

char gDecimalSeparator = SystemDecimalSeparator();

// Copies the printf output, writing the separator in force for its decimal point (whichever of
// "." and "," the C library's own locale made of it).
void Assign(std::string& out, const char* buf) {
    out.assign(buf, std::strlen(buf));
    for (char& c : out)
        if (c == '.' || c == ',') c = gDecimalSeparator;
}

// Halves round away from zero, as a player expects (12.5 coins read 13); no "-0".
double Rounded(double value, double scale) {
    const double r = std::round(value * scale) / scale;
    return r == 0.0 ? 0.0 : r;
}

// The fewest significant digits (1 to 9) whose rounding reads back as the same float.
int ShortestDigits(float value) {
    constexpr int kAlwaysEnough = 9;
    char buf[64];
    for (int digits = 1; digits < kAlwaysEnough; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) return digits;
    }
    return kAlwaysEnough;
}

std::size_t Written(int n, std::size_t size) {
    return n > 0 && static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : 0;
}

}  // namespace

std::size_t ShortestScientific(float value, char* out, std::size_t size) {
    if (size == 0) return 0;
    out[0] = '\0';
    if (!std::isfinite(value))
        return Written(std::snprintf(out, size, "%s",
                                     std::isnan(value) ? "nan"
                                     : value < 0       ? "-inf"
                                                       : "inf"),
                       size);
    return Written(std::snprintf(out, size, "%.*e", ShortestDigits(value) - 1, static_cast<double>(value)),
                   size);
}

std::size_t ShortestFixed(float value, char* out, std::size_t size) {
    if (size == 0) return 0;
    out[0] = '\0';
    if (!std::isfinite(value)) return ShortestScientific(value, out, size);
    // As many decimals as the shortest digits reach below the point; a value of no decimals is
    // written exactly (of the texts that long, the nearest).
    const int digits = ShortestDigits(value);
    char sci[64];
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    const char* e = std::strchr(sci, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    const int decimals = std::max(0, digits - 1 - exponent);
    return Written(std::snprintf(out, size, "%.*f", decimals, static_cast<double>(value)), size);
}

char SystemDecimalSeparator() {
    try {
        const std::locale system("");
        const char point = std::use_facet<std::numpunct<char>>(system).decimal_point();
        if (point > ' ' && point < 127 && (point < '0' || point > '9') && point != '-') return point;
    } catch (const std::runtime_error&) {
        // The environment names a locale that is not installed.
    }
    return '.';
}

char DecimalSeparator() {
    return gDecimalSeparator;
}

void SetDecimalSeparator(char separator) {
    gDecimalSeparator = separator;
}

void FormatWhole(float value, std::string& out) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f", Rounded(value, 1.0));
    Assign(out, buf);
}

void FormatOneDecimal(float value, std::string& out) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", Rounded(value, 10.0));
    Assign(out, buf);
}

void FormatGeneral(float value, std::string& out) {
    constexpr int kFloatDigits = 7;   // significant decimal digits a float holds
    if (value == 0.0f) value = 0.0f;  // no "-0"
    // The fewest significant digits, up to seven, that read back as the same float.
    char buf[64];
    int digits = 1;
    for (; digits < kFloatDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    // Written out in full, never with an exponent: as many decimals as those digits reach below
    // the point (none for large values: a balance of ten million reads 10000000).
    const char* e = std::strchr(buf, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    const int decimals = std::max(0, digits - 1 - exponent);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::strtod(buf, nullptr));
    // Seven digits of 13.000001 are 13.00000: the zeros after the point go.
    if (decimals > 0) {
        std::size_t end = std::strlen(buf);
        while (end > 0 && buf[end - 1] == '0') --end;
        if (end > 0 && (buf[end - 1] < '0' || buf[end - 1] > '9')) --end;  // the point itself
        buf[end] = '\0';
    }
    Assign(out, buf);
}

void FormatPower(float value, std::string& out) {
    if (std::fmod(value, 1.0f) != 0.0f) {
        FormatOneDecimal(value, out);
    } else {
        FormatWhole(value, out);
    }
}

}  // namespace rs
