/*
 * Turns JSON values into the members of registered types. ReadRecordInto walks a type's field list
 * and calls each field's reader; a member that is itself a record leads back into it, so nested
 * records recurse. Readers report a fault through the ReadContext and return false, except
 * ReadFloatValue, which stays silent and leaves the wording to its callers. CheckFieldNames is a
 * separate walk, over values already in memory.
 */
#include "platform/io/FieldRegistry.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/io/SetupReport.h"

namespace rs {

std::string JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

bool FieldCodec<int>::Read(int& v, const nlohmann::json& j, ReadContext& ctx) {
    // Must come before the is_number_integer() test, which is also true for unsigned values.
    if (j.is_number_unsigned()) {  // 18446744073709551615 is a whole number, not -1
        const std::uint64_t n = j.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(INT32_MAX)) {
            v = static_cast<int>(n);
            return true;
        }
        ctx.Error("whole number out of range: " + j.dump());
        return false;
    }
    if (j.is_number_integer()) {
        const std::int64_t n = j.get<std::int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) {
            v = static_cast<int>(n);
            return true;
        }
        ctx.Error("whole number out of range: " + j.dump());
        return false;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // A float without a fraction is accepted: 3.0 reads as 3, 3e9 is reported as out of range,
        // and 2.5 falls through to the type message at the end. The range is tested before the
        // cast because casting a double that int cannot hold is undefined.
        if (std::isfinite(d) && std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
            v = static_cast<int>(d);
            return true;
        }
        if (std::isfinite(d) && std::floor(d) == d) {
            ctx.Error("whole number out of range: " + j.dump());
            return false;
        }
    }
    ctx.Error("expected a whole number, found " + JsonTypeName(j));
    return false;
}

bool ReadFloatValue(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Tested while still a double, since narrowing a value beyond float's range is undefined. On
    // failure `out` keeps its old value.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

namespace {
// A whole number in full, any other the shortest way.
std::string NumberText(double v) {
    char text[40];
    // With %g alone a limit of 2147483647 would read 2.14748e+09 in the message; here it prints in
    // full, and 0.25 stays 0.25.
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%g", v);
    return text;
}
}  // namespace

bool InFieldRange(double value, const FieldRange& range, ReadContext& ctx) {
    // Both ends are allowed. Asking for "inside" rather than "outside" makes a NaN fail, as its
    // comparisons are false.
    if (value >= range.lowest && value <= range.highest) return true;
    ctx.Error(NumberText(value) + " is outside the field's range, " + NumberText(range.lowest) + " to " +
              NumberText(range.highest));
    return false;
}

bool FieldCodec<float>::Read(float& v, const nlohmann::json& j, ReadContext& ctx) {
    if (ReadFloatValue(j, v)) return true;
    // If `j` is a number at this point, only its size can have been wrong.
    ctx.Error(j.is_number() ? "number out of range: " + j.dump()
                            : "expected a number, found " + JsonTypeName(j));
    return false;
}

// May leave `out` partly written when it returns false, so callers need a scratch array, as
// VecCodec uses, if the old value must survive a fault.
bool ReadFloats(float* out, int n, const nlohmann::json& j, ReadContext& ctx, const char* what) {
    static const char* kNames[] = {"x", "y", "z", "w"};
    static const char* kColor[] = {"r", "g", "b", "a"};
    // Four floats may be given as three: [1, 0.5, 0] reads as 1, 0.5, 0, 1. Any other difference
    // in length is a fault.
    if (j.is_array() && (static_cast<int>(j.size()) == n || (n == 4 && j.size() == 3))) {
        for (int i = 0; i < n; ++i) {
            if (i == 3 && j.size() == 3) {
                out[i] = 1.0f;
                break;
            }
            if (!ReadFloatValue(j[i], out[i])) {
                ctx.Error(std::string("expected a ") + what + " of numbers" +
                          (j[i].is_number() ? ", found one out of range: " + j[i].dump() : ""));
                return false;
            }
        }
        return true;
    }
    if (j.is_object()) {
        // The presence of "r" picks the whole set of names, so an object mixing "r" with "y" fails
        // for want of 'g'.
        const char** names = (n == 4 && j.contains("r")) ? kColor : kNames;
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) {
                // As in the list form, only the fourth of four may be left out.
                if (n == 4 && i == 3) {
                    out[i] = 1.0f;
                    continue;
                }
                ctx.Error(std::string("a ") + what + " needs '" + names[i] + "'");
                return false;
            }
            if (!ReadFloatValue(*it, out[i])) {
                ctx.Error(std::string("'") + names[i] + "' must be a number" +
                          (it->is_number() ? " within range, found " + it->dump() : ""));
                return false;
            }
        }
        return true;
    }
    ctx.Error(std::string("expected a ") + what + " of " + std::to_string(n) + " numbers, found " +
              JsonTypeName(j));
    return false;
}

void CheckFieldNames(const TypeInfo& type, const void* owner, const std::string& prefix,
                     SetupReport& report) {
    for (const FieldInfo& f : type.fields) {
        if (!f.checkNames) continue;
        // The cast is there because `address` takes a non-const owner; the name check itself
        // receives the member as const.
        const void* member = f.address(const_cast<void*>(owner));
        // Records inside lists come back through here with their place as the prefix: prefix
        // "list[2]" and field "icon" give "list[2]: icon".
        f.checkNames(member, prefix.empty() ? f.name : prefix + ": " + f.name, report);
    }
}

// Lets the header's templates add a fault without including SetupReport.h themselves.
void ReportUnknownName(SetupReport& report, const std::string& at, const std::string& message) {
    report.Fault(at, message);
}

bool ReadRecordInto(const TypeInfo* type, void* record, const nlohmann::json& j, ReadContext& ctx) {
    if (!type) {
        ctx.Error("a record type that was never registered");
        return false;
    }
    if (!j.is_object()) {
        ctx.Error("expected an object (" + type->name + "), found " + JsonTypeName(j));
        return false;
    }
    bool ok = true;
    // Unknown keys fail the record only in strict mode, and the known fields are still read
    // afterwards, so their faults are reported too.
    if (ctx.StrictFields())
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!type->FindField(it.key())) {
                ctx.Error("unknown field '" + it.key() + "' of " + type->name);
                ok = false;
            }
    // In the order the type lists its fields, whatever the order of the text.
    for (const FieldInfo& f : type->fields) {
        auto it = j.find(f.name);
        // A field absent from the text keeps the value the record already had, which is how
        // defaults survive.
        if (it == j.end()) continue;
        PathScope scope(ctx, f.name);
        // The read stands left of `&& ok` so that it runs even after an earlier fault; swapped,
        // the first failure would skip the remaining fields. Fields read successfully stay written
        // although the record as a whole returns false.
        ok = f.read(f.address(record), *it, ctx) && ok;
    }
    return ok;
}

}  // namespace rs
