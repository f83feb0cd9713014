// Doors and gates through the runshot command, on a level of the tests' own: a rate door at z 25
// and a gate at z 50 (two bullets of power 3 to start with), both in the runner's lane.
#include <gtest/gtest.h>

#include "support/FixtureAssets.h"
#include "support/RunCommand.h"
#include "tests/services/TempFolder.h"

namespace rs {
namespace {

using nlohmann::json;

const char* kFixtures = RUNSHOT_SOURCE_DIR "/tests/track/fixtures/scenes";

json Simulate(const test::TempFolder& data, const std::string& script, const std::string& args,
              const std::string& options = "") {
    data.Write("script.json", script);
    const auto r = test::RunRunshot("--data-dir " + data.string() + " " + options + " simulate --script " +
                                    (data / "script.json").string() + " " + args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const json s = json::parse(r.output, nullptr, false);
    EXPECT_FALSE(s.is_discarded()) << r.output;
    return s;
}

TEST(DoorsAndGatesPlayTest, TheRunnerShootsADoorAndAGateAndTakesBoth) {
    const test::FixtureAssets assets({"doors"}, kFixtures);
    test::TempFolder data;
    const json s = Simulate(data, R"([{"t": 0.5, "tap": "start"}])", "");
    ASSERT_EQ(s["phase"], "won");
    ASSERT_EQ(s["doors"].size(), 1u);
    const json& door = s["doors"][0];
    EXPECT_EQ(door["kind"], "FireRate");
    EXPECT_TRUE(door["passed"].get<bool>());
    EXPECT_FALSE(door["locked"].get<bool>());
    const double amount = door["amount"].get<double>();
    EXPECT_GE(amount, 4.0) << "shot on the way from its amount of 2";
    // The rate the door gave at the pass (its collider is off from then on, so the amount is the
    // one it had then).
    const json& gun = s["gun"];
    EXPECT_NEAR(gun["fireRate"].get<double>(), 1.0 + gun["rateIncreaseAmount"].get<double>() * amount, 1e-4);

    ASSERT_EQ(s["gates"].size(), 1u);
    const json& gate = s["gates"][0];
    EXPECT_TRUE(gate["taken"].get<bool>());
    const int bullets = gate["bullets"].get<int>();
    const double power = gate["powerLevel"].get<int>();
    EXPECT_GE(bullets, 2);
    EXPECT_GE(power, 3);
    // The gate's bullets stand in the gun in place of its weakest (all of power 1 to start with).
    ASSERT_EQ(gun["cylinders"].size(), 1u);
    const json& ring = gun["cylinders"][0];
    int replaced = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const double p = ring[i].get<double>();
        EXPECT_TRUE(p == 1.0 || p == power) << "ring index " << i << ": " << p;
        if (p == power) ++replaced;
        if (i > 0 && p == power) {
            EXPECT_EQ(ring[i - 1].get<double>(), power) << "the first weakest go first";
        }
    }
    EXPECT_EQ(replaced, std::min(bullets, 6));
}

TEST(DoorsAndGatesPlayTest, TheDevelopmentKeysAddToAGateInAScriptOnlyWithDev) {
    const test::FixtureAssets assets({"doors"}, kFixtures);
    test::TempFolder still, keyed, player;
    // Bars that do not drain, so that what the keys added stays to be read.
    for (const test::TempFolder* data : {&still, &keyed, &player})
        data->Write("tuning.json", R"({"PowerStamina": 0, "CountStamina": 0})");
    const char* keys = R"([{"t": 0.2, "key": "L"}, {"t": 0.4, "key": "P"}, {"t": 0.5, "key": "P"},
                           {"t": 0.7, "key": "C"}])";
    const json before = Simulate(still, "[]", "--seconds 1", "--tuning " + (still / "tuning.json").string());
    const json after =
        Simulate(keyed, keys, "--seconds 1", "--dev --tuning " + (keyed / "tuning.json").string());
    const json cheatless =
        Simulate(player, keys, "--seconds 1", "--tuning " + (player / "tuning.json").string());
    EXPECT_EQ(cheatless["gates"], before["gates"]) << "a player's keys are no cheats";
    ASSERT_EQ(before["gates"].size(), 1u);
    ASSERT_EQ(after["gates"].size(), 1u);
    const json &a = before["gates"][0], &b = after["gates"][0];
    EXPECT_EQ(b["bullets"].get<int>(), a["bullets"].get<int>() + 1) << "L: one more bullet";
    EXPECT_NEAR(b["power"].get<double>(), a["power"].get<double>() + 2, 1e-6) << "P twice: power 2";
    EXPECT_NEAR(b["countPower"].get<double>(), a["countPower"].get<double>() + 1, 1e-6) << "C: count power 1";
    EXPECT_FALSE(b["taken"].get<bool>());
}

}  // namespace
}  // namespace rs
