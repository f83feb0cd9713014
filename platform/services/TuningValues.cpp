/*
 * Holds one JSON object and turns its members into typed answers. Each getter looks the key up,
 * checks the JSON type, and answers the value or the caller's fallback; numbers also pass through
 * Clamped, which asks TuningSchema for the range at every read. The getters are const but write to
 * reported_, which both wrong types and clamped numbers share, so a key logs one line whichever
 * comes first. Reading from several threads at once would therefore need a lock.
 */
#include "platform/services/TuningValues.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/services/TuningSchema.h"

namespace rs {

void TuningValues::Assign(nlohmann::json object, std::string_view source) {
    values_ = object.is_object() ? std::move(object) : nlohmann::json::object();
    // New values deserve new reports, so a key that was wrong before is logged again if it is
    // still wrong.
    reported_.clear();
    for (const std::string& typo : TuningSchema::Typos(values_)) {
        std::string said = std::string(source) + ": " + typo;
        // typosSaid_ is kept from one Assign to the next: the same misspelling read again from the
        // same source stays quiet, while one from another source is logged.
        if (typosSaid_.count(said)) continue;
        Log::Warn("tuning: %.*s: %s; it is ignored", static_cast<int>(source.size()), source.data(),
                  typo.c_str());
        typosSaid_.insert(std::move(said));
    }
}

void TuningValues::Set(std::string_view key, nlohmann::json value) {
    values_[std::string(key)] = std::move(value);
    // The replaced value's report goes with it, so a bad new value is logged too.
    if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
}

void TuningValues::Clear() {
    Assign(nlohmann::json::object());
}

const nlohmann::json* TuningValues::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

void TuningValues::ReportWrongType(std::string_view key, const nlohmann::json& value,
                                   const char* wanted) const {
    if (reported_.find(key) != reported_.end()) return;
    reported_.emplace(key);
    Log::Printf("tuning: '%.*s' holds a %s where %s is expected; the built-in default is used",
                static_cast<int>(key.size()), key.data(), value.type_name(), wanted);
}

// With a range of 1 to 20, a value of 0 answers 1 and 25 answers 20, at every read and not just
// the logged one. Both callers turn NaN away first; here it would fail both comparisons and come
// out as the highest.
double TuningValues::Clamped(std::string_view key, double value) const {
    const std::optional<TuningDeclaration> declared = TuningSchema::Find(key);
    if (!declared || !declared->range) return value;
    const TuningRange* range = &*declared->range;
    if (value >= range->lowest && value <= range->highest) return value;
    const double used = value < range->lowest ? range->lowest : range->highest;
    if (reported_.find(key) == reported_.end()) {
        reported_.emplace(key);
        Log::Printf("tuning: '%.*s' of %g is outside %g to %g; %g is used", static_cast<int>(key.size()),
                    key.data(), value, range->lowest, range->highest, used);
    }
    return used;
}

std::string TuningValues::GetString(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return std::string(fallback);
    if (v->is_string()) return v->get<std::string>();
    if (v->is_object() && TuningSchema::IsDocument(key)) return v->dump();
    ReportWrongType(key, *v, TuningSchema::IsDocument(key) ? "a string or an object" : "a string");
    return std::string(fallback);
}

int TuningValues::GetInt(std::string_view key, int fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (v->is_number()) {
        const double d = v->get<double>();
        const bool whole = v->is_number_integer() || (std::isfinite(d) && std::floor(d) == d);
        // A double holds both limits of int exactly, so 2147483648 fails here and answers the
        // fallback instead of overflowing the cast. NaN fails as well.
        const bool fits = d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max();
        if (whole && fits)
            return static_cast<int>(
                Clamped(key, v->is_number_unsigned()  ? static_cast<double>(v->get<std::uint64_t>())
                             : v->is_number_integer() ? static_cast<double>(v->get<std::int64_t>())
                                                      : d));
    }
    ReportWrongType(key, *v, "a whole number");
    return fallback;
}

float TuningValues::GetFloat(std::string_view key, float fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (v->is_number()) {
        const double d = v->get<double>();
        // A finite double too large for a float, such as 1e39, answers the fallback and is not
        // clamped; 3e38 still fits and goes on to the range.
        if (std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(Clamped(key, d));
    }
    ReportWrongType(key, *v, "a number");
    return fallback;
}

}  // namespace rs
