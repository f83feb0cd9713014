/*
 * Resolves a key handle to its table row and asks the tuning service for the value by name,
 * passing the row's default along.
 */
#include "game/level/TuningKeys.h"

#include "platform/services/Services.h"

namespace rs {

float Tuning::Float(FloatKey key) {
    const TuningKey& row = Row(key);
    return Services::Tuning().GetFloat(row.name, static_cast<float>(row.fallback));
}

float Tuning::FloatWhileWaking(FloatKey key) {
    const TuningKey& row = Row(key);
    // RateUpgradeIncAmount passes 0.01 here but 0.02 through Float; a row without a waking default
    // passes the same number through both.
    return Services::Tuning().GetFloat(row.name, static_cast<float>(row.wakeFallback.value_or(row.fallback)));
}

int Tuning::Int(IntKey key) {
    const TuningKey& row = Row(key);
    return Services::Tuning().GetInt(row.name, static_cast<int>(row.fallback));
}

std::string Tuning::Document(DocumentKey key, std::string_view shipped) {
    return Services::Tuning().GetString(Row(key).name, shipped);
}

namespace {
const bool kDeclared = [] {
    for (const TuningKey& row : kTuningKeys) TuningSchema::Declare(row.name, {row.kind, row.range});
    return true;
}();
}  // namespace

}  // namespace rs
