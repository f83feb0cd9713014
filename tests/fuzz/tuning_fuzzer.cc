// Feeds arbitrary bytes to the tuning path as the service's answer: the tuning client, the three
// tuning documents read into the game's records, and every ranged number. Nothing may crash, and
// every ranged number must come back finite and within its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/finale/FinalBarrelPowers.h"
#include "game/level/GameSpecs.h"
#include "game/level/TuningKeys.h"
#include "game/shop/UpgradePrices.h"
#include "platform/io/PlainRecord.h"
#include "platform/services/FileTuningConfig.h"

namespace {

class BytesSource : public rs::TuningSource {
  public:
    explicit BytesSource(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> Fetch() override { return text_; }
    std::string Describe() const override { return "fuzz"; }

  private:
    std::string text_;
};

template <class Record>
void ReadDocument(const rs::TuningConfig& tuning, const char* key) {
    Record record;
    const rs::RecordResult r = rs::ReadPlainRecord(tuning.GetString(key, "{}"), record);
    if (!r.ok && r.error.empty()) __builtin_trap();  // refused without saying why
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rs::FileTuningConfig tuning(
        std::make_unique<BytesSource>(std::string(reinterpret_cast<const char*>(data), size)));
    ReadDocument<rs::GameSpecs>(tuning, "GameSpecs");
    ReadDocument<rs::UpgradePrices>(tuning, "UpgradePrices");
    ReadDocument<rs::FinalBarrelPowers>(tuning, "VarilPowers");
    for (const rs::TuningKey& key : rs::Tuning::Table()) {
        if (key.kind == rs::TuningKind::Document) continue;
        const double value = tuning.GetFloat(key.name, 1.0f);
        (void)tuning.GetInt(key.name, 1);
        if (!key.range) continue;
        const float lowest = static_cast<float>(key.range->lowest),
                    highest = static_cast<float>(key.range->highest);
        if (!std::isfinite(value) || value < lowest || value > highest) __builtin_trap();
    }
    (void)tuning.GetString("Label", "x");
    return 0;
}
