#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/level/TuningKeys.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/services/FileTuningConfig.h"
#include "platform/services/MemoryTuningConfig.h"
#include "platform/services/Services.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

// What a reader of the table (the docs, a warning about a misspelt key) relies on: one row per
// name, every row saying what it sets and who reads it, a number's default (and the gun's waking
// default) inside its own range, and a document's shipped copy and record really there.
TEST(TuningKeysTest, EveryRowIsWholeAndItsDefaultsLieInItsRange) {
    std::set<std::string_view> names;
    for (const TuningKey& row : Tuning::Table()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_TRUE(names.insert(row.name).second) << "a second row of the same name";
        EXPECT_FALSE(row.meaning.empty());
        EXPECT_FALSE(row.readBy.empty());
        if (row.kind == TuningKind::Document) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(RUNSHOT_SOURCE_DIR "/assets") /
                                                         row.shipped));
            EXPECT_NE(TypeRegistry::Find(row.record), nullptr) << row.record;
            continue;
        }
        if (!row.range) continue;
        EXPECT_LE(row.range->lowest, row.fallback);
        EXPECT_GE(row.range->highest, row.fallback);
        if (row.wakeFallback) {
            EXPECT_LE(row.range->lowest, *row.wakeFallback);
            EXPECT_GE(row.range->highest, *row.wakeFallback);
        }
    }
}

// The table is what the tuning client goes by: its ranges clamp, its documents come as objects,
// and a silent service answers the row's default.
TEST(TuningKeysTest, TheTableIsWhatTheTuningClientGoesBy) {
    auto tuning = std::make_unique<MemoryTuningConfig>();
    tuning->SetJson("Speed", 0).SetJson("StartFireRange", 1e9).SetJson("VarilPowers", {{"varilPowers", {3}}});
    Services::Install(nullptr, std::move(tuning), nullptr, nullptr);
    EXPECT_EQ(Tuning::Float(TuningKeys::Speed), 0.1f);
    EXPECT_EQ(Tuning::Float(TuningKeys::StartFireRange), 10000.0f);
    EXPECT_EQ(Tuning::Document(TuningKeys::BarrelPowers, "{}"), R"({"varilPowers":[3]})");
    EXPECT_EQ(Tuning::Float(TuningKeys::Sensitivity), 5.0f);
    EXPECT_EQ(Tuning::Document(TuningKeys::GameSpecs, "shipped"), "shipped");
    // The gun counts past fire-rate purchases at 0.01 as it wakes; a purchase adds 0.02 at once.
    EXPECT_EQ(Tuning::FloatWhileWaking(TuningKeys::RateUpgradeIncAmount), 0.01f);
    EXPECT_EQ(Tuning::Float(TuningKeys::RateUpgradeIncAmount), 0.02f);
    EXPECT_EQ(Tuning::FloatWhileWaking(TuningKeys::StartFireRate), 1.0f);
    Services::InstallInMemory();
}

// A misspelt key, or a misspelt member of a document, would be ignored without a word: each is
// said once, naming the file and the closest name there is, and changes nothing.
TEST(TuningKeysTest, MisspeltKeysAndMembersOfTheFileAreSaidOnceWithTheNameMeant) {
    Log::Clear();
    test::TempFolder dir;
    dir.Write("tuning.json", R"({
        "StartFireRat": 2, "speed": 6, "Sensitivity": 7, "Zzzzzzz": 1,
        "GameSpecs": {"miniGamePower": [1], "collectableLayerPowers": [2]},
        "VarilPowers": "{\"varilPower\": [3]}"
    })");
    FileTuningConfig tuning(dir / "tuning.json");
    const std::string file = (dir / "tuning.json").string();
    const struct {
        std::string said;
    } cases[] = {
        {file + ": StartFireRat: not a tuning key (did you mean 'StartFireRate'?); it is ignored"},
        {file + ": speed: not a tuning key (did you mean 'Speed'?)"},
        {file + ": Zzzzzzz: not a tuning key; it is ignored"},
        {file + ": GameSpecs: miniGamePower: not a member of GameSpecs (did you mean 'miniGamePowers'?)"},
        {file + ": VarilPowers: varilPower: not a member of FinalVarilPowers (did you mean 'varilPowers'?)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::CountContaining(c.said), 1u) << c.said << "\n" << Log::Last();
    EXPECT_EQ(Log::CountContaining("Sensitivity"), 0u);
    EXPECT_EQ(Log::CountContaining("collectableLayerPowers"), 0u);
    EXPECT_EQ(tuning.GetFloat("StartFireRate", 1.0f), 1.0f) << "the misspelt key changes nothing";
    EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), 4.0f);
    // Read again unchanged, nothing is said again.
    const std::size_t said = Log::Count();
    tuning.Refresh();
    EXPECT_EQ(Log::Count(), said);
}

}  // namespace
}  // namespace rs
