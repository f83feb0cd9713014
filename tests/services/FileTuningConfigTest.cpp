#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/FileTuningConfig.h"
#include "platform/services/MemoryTuningConfig.h"
#include "platform/services/TuningSchema.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

class FileTuningConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }
    FileTuningConfig With(const std::string& text) {
        dir.Write("tuning.json", text);
        return FileTuningConfig(dir / "tuning.json");
    }
    test::TempFolder dir;
};

TEST_F(FileTuningConfigTest, WithNoFileEveryKeyAnswersItsDefaultSilently) {
    FileTuningConfig tuning(dir / "tuning.json");
    EXPECT_TRUE(tuning.Silent());
    EXPECT_EQ(tuning.GetFloat("Sensitivity", 5.0f), 5.0f);
    EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), 4.0f);
    EXPECT_EQ(tuning.GetFloat("StartFireRange", 20.0f), 20.0f);
    EXPECT_EQ(tuning.GetInt("EffectAmountByPower", 1), 1);
    EXPECT_EQ(tuning.GetString("GameSpecs", R"({"miniGamePowers":[1]})"), R"({"miniGamePowers":[1]})");
    EXPECT_EQ(Log::Count(), 0u);
}

TEST_F(FileTuningConfigTest, ValuesOfTheFileAnswerAndDocumentsMayBeObjects) {
    // A game declares which keys are documents; this test does so itself, so that it stands on the
    // engine alone (as in the thread sanitizer's build, which has no game).
    TuningSchema::Declare("GameSpecs", {TuningKind::Document, std::nullopt});
    auto tuning = With(R"({
        "Speed": 6.5, "StartFireRange": 25, "EffectAmountByPower": 0, "RateIncAmount": 1e-3,
        "Whole": 3.0, "Label": "fast",
        "GameSpecs": {"miniGamePowers": [10, 20], "collectableMiniGameAddAmoount": [0.5]},
        "UpgradePrices": "{\"ratePrices\": [10, 20]}"
    })");
    EXPECT_FALSE(tuning.Silent());
    EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), 6.5f);
    EXPECT_EQ(tuning.GetFloat("StartFireRange", 20.0f), 25.0f);  // a whole number is a float too
    EXPECT_EQ(tuning.GetInt("EffectAmountByPower", 1), 0);
    EXPECT_EQ(tuning.GetFloat("RateIncAmount", 0.02f), 0.001f);
    EXPECT_EQ(tuning.GetInt("Whole", 0), 3);  // 3.0 is a whole number
    EXPECT_EQ(tuning.GetString("Label", "slow"), "fast");
    EXPECT_EQ(tuning.GetString("GameSpecs", "{}"),
              R"({"collectableMiniGameAddAmoount":[0.5],"miniGamePowers":[10,20]})");
    EXPECT_EQ(tuning.GetString("UpgradePrices", "{}"), R"({"ratePrices": [10, 20]})");
    EXPECT_EQ(tuning.GetFloat("Sensitivity", 5.0f), 5.0f);  // absent keys keep their default
    // Nothing is said but, where a game declared its keys, which keys are none of them.
    EXPECT_EQ(Log::Count(), Log::CountContaining("not a tuning key")) << testing::PrintToString(Log::Lines());
    EXPECT_EQ(Log::CountContaining("Whole: not a tuning key"), 1u);
    EXPECT_EQ(Log::CountContaining("Label: not a tuning key"), 1u);
}

TEST_F(FileTuningConfigTest, AWrongTypedValueAnswersTheDefaultAndLogsOncePerKey) {
    auto tuning = With(R"({
        "Speed": "fast", "Sensitivity": true, "EffectAmountByPower": 1.5, "Huge": 1e12, "Tiny": -3e40,
        "Label": 7, "Nested": {"a": 1}, "List": [1, 2]
    })");
    struct Case {
        const char* key;
        char call;  // 'f' float, 'i' int, 's' string
    };
    const Case cases[] = {{"Speed", 'f'},  {"Sensitivity", 'f'}, {"EffectAmountByPower", 'i'},
                          {"Huge", 'i'},   {"Tiny", 'f'},        {"Label", 's'},
                          {"Nested", 's'}, {"List", 'i'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (int twice = 0; twice < 2; ++twice) {
            if (c.call == 'f') {
                EXPECT_EQ(tuning.GetFloat(c.key, 2.5f), 2.5f);
            }
            if (c.call == 'i') {
                EXPECT_EQ(tuning.GetInt(c.key, 9), 9);
            }
            if (c.call == 's') {
                EXPECT_EQ(tuning.GetString(c.key, "dflt"), "dflt");
            }
        }
        EXPECT_EQ(Log::CountContaining(std::string("'") + c.key + "' holds"), 1u);
    }
}

TEST_F(FileTuningConfigTest, AMalformedFileIsLoggedOnceAndSilent) {
    for (const char* text : {"{\"Speed\": 6", "[1, 2]", "\"Speed\"", ""}) {
        SCOPED_TRACE(text);
        Log::Clear();
        auto tuning = With(text);
        EXPECT_TRUE(tuning.Silent());
        EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), 4.0f);
        EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), 4.0f);
        EXPECT_EQ(Log::CountContaining("tuning:"), 1u);
    }
}

TEST_F(FileTuningConfigTest, RefreshReadsTheSourceAgain) {
    auto tuning = With(R"({"Speed": 6})");
    dir.Write("tuning.json", R"({"Speed": 7})");
    EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), 6.0f);
    tuning.Refresh();
    EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), 7.0f);
    std::filesystem::remove(dir / "tuning.json");
    tuning.Refresh();
    EXPECT_TRUE(tuning.Silent());
}

TEST_F(FileTuningConfigTest, AnotherSourceFeedsTheSameValues) {
    struct Remote : TuningSource {
        std::optional<std::string> Fetch() override { return R"({"Speed": 9})"; }
        std::string Describe() const override { return "remote"; }
    };
    FileTuningConfig tuning(std::make_unique<Remote>());
    EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), 9.0f);
}

TEST(MemoryTuningConfigTest, ValuesSetInCodeAnswerWithTheSameRules) {
    Log::Clear();
    TuningSchema::Declare("TestDocument", {TuningKind::Document, {}});
    MemoryTuningConfig tuning;
    tuning.Set("Speed", 6.0f).Set("EffectAmountByPower", 0).Set("Label", "x");
    tuning.SetJson("TestDocument", {{"list", {1, 2}}}).SetJson("TestPlain", {{"list", {1, 2}}});
    EXPECT_EQ(tuning.GetFloat("Speed", 4.0f), 6.0f);
    EXPECT_EQ(tuning.GetInt("EffectAmountByPower", 1), 0);
    EXPECT_EQ(tuning.GetString("Label", ""), "x");
    EXPECT_EQ(tuning.GetString("TestDocument", ""), R"({"list":[1,2]})")
        << "a document may come as an object";
    EXPECT_EQ(tuning.GetString("TestPlain", "none"), "none") << "a key not declared a document may not";
    EXPECT_EQ(tuning.GetInt("Label", 3), 3);
    EXPECT_EQ(Log::CountContaining("'Label'"), 1u);
}

}  // namespace
}  // namespace rs

namespace rs {
namespace {

TEST(TuningSchemaTest, AbsurdNumbersOfTheRightTypeAreClampedOnceSaidAndDefaultsAreNot) {
    TuningSchema::Declare("TestSpeed", {TuningKind::Float, TuningRange{0.1, 100}});
    TuningSchema::Declare("TestRate", {TuningKind::Float, TuningRange{0.05, 100}});
    TuningSchema::Declare("TestSwitch", {TuningKind::Float, {}});
    const struct {
        const char* key;
        double given;
        float used;
    } cases[] = {
        {"TestSpeed", 0, 0.1f},       {"TestSpeed", -4, 0.1f}, {"TestSpeed", 3e38, 100.0f},
        {"TestSpeed", 6.5, 6.5f},     {"TestRate", 0, 0.05f},  {"TestSwitch", -3e38, -3e38f},
        {"NotDeclared", 3e38, 3e38f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.given));
        MemoryTuningConfig tuning;
        tuning.SetJson(c.key, c.given);
        Log::Clear();
        EXPECT_EQ(tuning.GetFloat(c.key, 1.0f), c.used);
        EXPECT_EQ(tuning.GetFloat(c.key, 1.0f), c.used);
        EXPECT_EQ(Log::CountContaining("is outside"), c.used == static_cast<float>(c.given) ? 0u : 1u);
    }
    MemoryTuningConfig silent;
    EXPECT_EQ(silent.GetFloat("TestSpeed", 0.0f), 0.0f) << "a caller's default is the caller's";
}

}  // namespace
}  // namespace rs
