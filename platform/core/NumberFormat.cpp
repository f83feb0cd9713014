#include "platform/core/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace rs {
namespace {
void Assign(std::string& out, const char* buf) {
    out.assign(buf, std::strlen(buf));
}
}  // namespace

void FormatWhole(float value, std::string& out) {
    char buf[48];
    // Halves round away from zero, as a player expects (12.5 coins read 13).
    const double r = std::round(static_cast<double>(value));
    std::snprintf(buf, sizeof buf, "%.0f", r == 0.0 ? 0.0 : r);
    Assign(out, buf);
}

void FormatOneDecimal(float value, std::string& out) {
    char buf[48];
    const double r = std::round(static_cast<double>(value) * 10.0) / 10.0;
    std::snprintf(buf, sizeof buf, "%.1f", r == 0.0 ? 0.0 : r);
    Assign(out, buf);
}

void FormatGeneral(float value, std::string& out) {
    char buf[48];
    // The shortest text that reads back as the same float.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        const bool plain = std::strchr(buf, 'e') == nullptr || std::fabs(value) >= 1e7f;
        if (plain && std::strtof(buf, nullptr) == value) break;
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
