#pragma once
// Every tuning key the game reads, in one table: its name (as tuning files and the tuning service
// spell it), its kind, its one default, its sane range, what it sets and who reads it. The game
// reads a key only through its handle here (Tuning::Float(TuningKeys::Speed)), so a key it reads
// is in the table with the kind it is read as, or the game does not compile. At start-up the
// table is declared to the engine's tuning schema: a number outside its range is clamped into
// it, and a document may come as a JSON object.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/services/TuningSchema.h"

namespace rs {

struct TuningKey {
    std::string_view name;
    TuningKind kind = TuningKind::Float;
    // A number's default. A document's default is its shipped copy (`shipped`).
    double fallback = 0;
    // Where the gun rebuilds its stats as it wakes, a default of its own (one key has one).
    std::optional<double> wakeFallback;
    // A number's sane range; none: any value (a switch read as zero or not).
    std::optional<TuningRange> range;
    std::string_view meaning;
    std::string_view readBy;   // who reads it, and when (each read is fresh: once a scene load at most)
    std::string_view shipped;  // a document's shipped copy, under assets/
    std::string_view record;   // the record type a document is read into
};

inline constexpr TuningKey kTuningKeys[] = {
    {.name = "GameSpecs",
     .kind = TuningKind::Document,
     .meaning =
         "the thresholds of decision gates and the mini game, and the layer powers and piece amounts of "
         "layered blocks",
     .readBy = "the game manager, waking",
     .shipped = "tuning/GameSpecs.json",
     .record = "GameSpecs"},
    {.name = "UpgradePrices",
     .kind = TuningKind::Document,
     .meaning = "the shop's price lists, one per upgrade",
     .readBy = "the shop, waking",
     .shipped = "tuning/UpgradePrices.json",
     .record = "UpgradePrices"},
    {.name = "VarilPowers",
     .kind = TuningKind::Document,
     .meaning = "the power of each finale barrel row",
     .readBy = "the finale's row builder, first frame",
     .shipped = "tuning/VarilPowers.json",
     .record = "FinalVarilPowers"},
    {.name = "Sensitivity",
     .fallback = 5,
     .range = TuningRange{0.01, 1000},
     .meaning = "sideways world units of the runner per screen width of drag",
     .readBy = "the runner, waking"},
    {.name = "Speed",
     .fallback = 4,
     .range = TuningRange{0.1, 100},
     .meaning = "the runner's forward speed in metres a second",
     .readBy = "the runner, waking"},
    {.name = "WhiteGround",
     .fallback = 1,
     .meaning = "non-zero: the track's ground takes its white colour",
     .readBy = "each track segment, waking"},
    {.name = "PowerStamina",
     .fallback = 1,
     .range = TuningRange{0, 1e6},
     .meaning = "power a decision gate's power bar drains each second while it is not shot",
     .readBy = "each decision gate, waking"},
    {.name = "CountStamina",
     .fallback = 1,
     .range = TuningRange{0, 1e6},
     .meaning = "power a decision gate's count bar drains each second while it is not shot",
     .readBy = "each decision gate, waking"},
    {.name = "StartFireRate",
     .fallback = 1,
     .range = TuningRange{0.05, 100},
     .meaning = "the gun's fire rate before purchases (it divides every wait of the firing cycle)",
     .readBy = "the gun, waking"},
    {.name = "RateUpgradeIncAmount",
     .fallback = 0.02,
     .wakeFallback = 0.01,
     .range = TuningRange{0, 10},
     .meaning = "fire rate a fire-rate purchase adds at once; the gun rebuilding its rate as it wakes "
                "counts each past purchase at its waking default",
     .readBy = "the gun, waking and on a fire-rate purchase"},
    {.name = "StartFireRange",
     .fallback = 20,
     .range = TuningRange{0.5, 10000},
     .meaning = "the gun's range in metres before purchases",
     .readBy = "the gun, waking"},
    {.name = "RangeUpgradeIncAmount",
     .fallback = 0.25,
     .range = TuningRange{0, 1000},
     .meaning = "metres of range a range purchase adds",
     .readBy = "the gun, waking and on a range purchase"},
    {.name = "RateIncAmount",
     .fallback = 0.02,
     .range = TuningRange{-10, 10},
     .meaning = "fire rate, and metres of range, an upgrade door adds per unit of its amount",
     .readBy = "the gun, waking"},
    {.name = "EffectAmountByPower",
     .kind = TuningKind::Int,
     .fallback = 1,
     .meaning = "non-zero: a door's fire-rate step is divided by the bullet power times "
                "RateIncDecreaseAmount",
     .readBy = "the gun, waking"},
    {.name = "RateIncDecreaseAmount",
     .fallback = 1,
     .range = TuningRange{0.001, 1e6},
     .meaning = "the divisor of a door's fire-rate step, with the bullet power",
     .readBy = "the gun, waking"},
    {.name = "PoweUpgradeAmountFromUI",
     .fallback = 0.5,
     .range = TuningRange{0, 1e6},
     .meaning = "bullet power a bullet-power purchase adds",
     .readBy = "the gun, on a bullet-power purchase"},
    {.name = "IncomeUpgradeAmount",
     .fallback = 0.1,
     .range = TuningRange{0, 1000},
     .meaning = "what an income purchase adds to the factor of every coin reward",
     .readBy = "the shop, on an income purchase"},
};

// The row of the key `name` of kind `kind`; a name not in the table, or of another kind, does not
// compile.
consteval std::size_t TuningRowOf(std::string_view name, TuningKind kind) {
    for (std::size_t i = 0; i < std::size(kTuningKeys); ++i)
        if (kTuningKeys[i].name == name) {
            if (kTuningKeys[i].kind != kind) throw "the tuning key is read as another kind than its row";
            return i;
        }
    throw "the tuning key is not in the table";
}

// Handles to the rows, one per kind.
struct FloatKey {
    std::size_t row;
};
struct IntKey {
    std::size_t row;
};
struct DocumentKey {
    std::size_t row;
};

namespace TuningKeys {
inline constexpr DocumentKey GameSpecs{TuningRowOf("GameSpecs", TuningKind::Document)};
inline constexpr DocumentKey UpgradePrices{TuningRowOf("UpgradePrices", TuningKind::Document)};
inline constexpr DocumentKey BarrelPowers{TuningRowOf("VarilPowers", TuningKind::Document)};
inline constexpr FloatKey Sensitivity{TuningRowOf("Sensitivity", TuningKind::Float)};
inline constexpr FloatKey Speed{TuningRowOf("Speed", TuningKind::Float)};
inline constexpr FloatKey WhiteGround{TuningRowOf("WhiteGround", TuningKind::Float)};
inline constexpr FloatKey PowerStamina{TuningRowOf("PowerStamina", TuningKind::Float)};
inline constexpr FloatKey CountStamina{TuningRowOf("CountStamina", TuningKind::Float)};
inline constexpr FloatKey StartFireRate{TuningRowOf("StartFireRate", TuningKind::Float)};
inline constexpr FloatKey RateUpgradeIncAmount{TuningRowOf("RateUpgradeIncAmount", TuningKind::Float)};
inline constexpr FloatKey StartFireRange{TuningRowOf("StartFireRange", TuningKind::Float)};
inline constexpr FloatKey RangeUpgradeIncAmount{TuningRowOf("RangeUpgradeIncAmount", TuningKind::Float)};
inline constexpr FloatKey RateIncAmount{TuningRowOf("RateIncAmount", TuningKind::Float)};
inline constexpr IntKey EffectAmountByPower{TuningRowOf("EffectAmountByPower", TuningKind::Int)};
inline constexpr FloatKey RateIncDecreaseAmount{TuningRowOf("RateIncDecreaseAmount", TuningKind::Float)};
inline constexpr FloatKey PowerUpgradeAmountFromUI{TuningRowOf("PoweUpgradeAmountFromUI", TuningKind::Float)};
inline constexpr FloatKey IncomeUpgradeAmount{TuningRowOf("IncomeUpgradeAmount", TuningKind::Float)};
}  // namespace TuningKeys

// Reads a key through the installed tuning service, afresh each time, with the key's default.
class Tuning {
  public:
    static std::span<const TuningKey> Table() { return kTuningKeys; }
    static const TuningKey& Row(FloatKey key) { return kTuningKeys[key.row]; }
    static const TuningKey& Row(IntKey key) { return kTuningKeys[key.row]; }
    static const TuningKey& Row(DocumentKey key) { return kTuningKeys[key.row]; }

    static float Float(FloatKey key);
    // The key as the gun reads it while it wakes: with the row's waking default where it has one.
    static float FloatWhileWaking(FloatKey key);
    static int Int(IntKey key);
    // The document's text; `shipped` (the text of its shipped copy, as the scene holds it) when the
    // service has none.
    static std::string Document(DocumentKey key, std::string_view shipped);
};

}  // namespace rs
