#include "game/flow/TuningLimits.h"

namespace rs {

// Wide enough for any balancing, narrow enough that nothing divides by zero or overflows.
const TuningLimit TuningLimits::kTable[] = {
    {"Sensitivity", {0.01, 1000}},            // world units per screen width of drag
    {"Speed", {0.1, 100}},                    // metres per second forward
    {"StartFireRate", {0.05, 100}},           // divides the firing waits
    {"RateUpgradeIncAmount", {0, 10}},        // per fire-rate purchase
    {"StartFireRange", {0.5, 10000}},         // metres
    {"RangeUpgradeIncAmount", {0, 1000}},     // per range purchase
    {"RateIncAmount", {-10, 10}},             // per unit of a door's amount
    {"RateIncDecreaseAmount", {0.001, 1e6}},  // a divisor
    {"PoweUpgradeAmountFromUI", {0, 1e6}},    // per power purchase
    {"IncomeUpgradeAmount", {0, 1000}},       // per income purchase
    {"PowerStamina", {0, 1e6}},               // a gate's drain
    {"CountStamina", {0, 1e6}},
};
const std::size_t TuningLimits::kCount = std::size(TuningLimits::kTable);

namespace {
const bool kRegistered = [] {
    for (const TuningLimit& limit : TuningLimits::kTable) TuningRanges::Set(limit.key, limit.range);
    return true;
}();
}  // namespace

}  // namespace rs
