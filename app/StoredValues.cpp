#include "app/StoredValues.h"

#include <cstdio>
#include <utility>

#include "app/NumberText.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

// `isInt` tells which of the two values holds; the other is zero.
struct Assignment {
    std::string key;
    bool isInt;
    int intValue;
    float floatValue;
};

// Reads one KEY=V of `option`; false with a message on a bad one.
bool Read(const std::string& arg, const char* option, bool isInt, const char* command, Assignment& out) {
    std::string key, value;
    if (!ParseAssignment(arg, key, value)) {
        std::fprintf(stderr, "%s: %s takes KEY=VALUE, not '%s'\n", command, option, arg.c_str());
        return false;
    }
    out = {key, isInt, 0, 0.0f};
    std::string why;
    if (isInt ? ParseStoredInt(value, out.intValue, why) : ParseStoredFloat(value, out.floatValue, why))
        return true;
    std::fprintf(stderr, "%s: %s %s: '%s' %s\n", command, option, key.c_str(), value.c_str(), why.c_str());
    return false;
}

}  // namespace

bool ParseAssignment(const std::string& arg, std::string& key, std::string& value) {
    // Splits at the first '=', so "A=b=c" gives key "A" and value "b=c".
    const auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 >= arg.size()) return false;
    key = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    return true;
}

void AddStoredValueOptions(CLI::App& sub, StoredValues& values) {
    sub.add_option("--set-int", values.ints,
                   "KEY=V: a stored int (a whole number) written before the first scene loads");
    sub.add_option("--set-float", values.floats,
                   "KEY=V: a stored float (a finite number a float holds) written before the first scene "
                   "loads");
}

bool WriteStoredValues(const StoredValues& values, const char* command) {
    std::vector<Assignment> all;
    Assignment a;
    for (const auto& s : values.ints) {
        if (!Read(s, "--set-int", true, command, a)) return false;
        all.push_back(std::move(a));
    }
    for (const auto& s : values.floats) {
        if (!Read(s, "--set-float", false, command, a)) return false;
        all.push_back(std::move(a));
    }
    // Ints are written before floats, each in the order given, so a key named twice gets its later
    // write last.
    for (const Assignment& v : all)
        if (v.isInt)
            Services::Prefs().SetInt(v.key, v.intValue);
        else
            Services::Prefs().SetFloat(v.key, v.floatValue);
    return true;
}

}  // namespace rs
