// Feeds arbitrary bytes to the plain-record reader (the tuning documents' reader).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/io/PlainRecord.h"
#include "tests/io/FixtureComponents.h"

namespace {
// Mixes numbers, a flag, strings, lists, a nested record, a list of records, a vector and a
// colour, so that the input can reach the reader's handling of each. Several members start with
// values other than zero or empty.
struct Tuning {
    std::vector<int> counts;
    std::vector<float> powers{1.0f};
    std::vector<std::string> names;
    std::vector<rs::fixture::Wave> waves;
    rs::fixture::Wave first;
    rs::Vec3 offset{0, 0, 0};
    rs::Color tint{1, 1, 1, 1};
    float rate = 1.0f;
    int level = 3;
    bool on = false;
    std::string label = "start";
};
// The variable exists only so that its initialiser registers the fields before the fuzzer's first
// call. Wave is registered separately, in FixtureComponents.cpp, which has to be linked in.
const bool kRegistered = [] {
    rs::RegisterRecordType<Tuning>("FuzzTuning")
        .Field("counts", &Tuning::counts)
        .Field("powers", &Tuning::powers)
        .Field("names", &Tuning::names)
        .Field("waves", &Tuning::waves)
        .Field("first", &Tuning::first)
        .Field("offset", &Tuning::offset)
        .Field("tint", &Tuning::tint)
        .Field("rate", &Tuning::rate)
        .Field("level", &Tuning::level)
        .Field("on", &Tuning::on)
        .Field("label", &Tuning::label);
    return true;
}();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tuning t;
    const rs::RecordResult r =
        rs::ReadPlainRecord(std::string_view(reinterpret_cast<const char*>(data), size), t);
    // Refusing the input is a fine outcome; only a refusal without a message traps, which the
    // fuzzer records as a crash together with the input.
    if (!r.ok && r.error.empty()) __builtin_trap();
    return 0;
}
