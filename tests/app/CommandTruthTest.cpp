// The runshot command tells the truth: options it cannot honour are refused with a message and a
// non-zero exit, caps are stated and reported, bad input never hangs it, and validate checks what
// the game will refuse at run time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"

namespace rs {
namespace {

using nlohmann::json;

// Runs the command with stderr kept (or dropped), and a timeout a hang cannot pass (exit code 124):
// generous, so that a slow sanitizer build on a busy machine never trips it.
test::CommandResult RunShot(const std::string& args, const std::string& env = "", bool withErrors = true) {
    test::CommandResult r;
    // The shell runs this line. The env text stands in front as NAME=value, so the child inherits
    // it, and the shell strips quotes in args, which is how a case can pass an empty value or one
    // with a leading space. Without errors, only stdout is kept, so that it can be parsed as JSON.
    const std::string command =
        env + " timeout 240 " + RUNSHOT_BINARY + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    // The output is read to its end before pclose: a child that fills the pipe would otherwise
    // block on its write while pclose waits for it to finish.
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int status = pclose(p);
    // pclose returns a wait status and not the exit code itself. A process ended by a signal has
    // no exit code and is shown as -1, while the 124 of timeout comes through as an ordinary code.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Each case must fail, must end by itself and must name its own fault, so that a refusal for some
// other reason does not pass. A last run with values just inside the limits shows that the checks
// do not refuse too much.
TEST(CommandTruthTest, SimulateRefusesOptionsItCannotHonour) {
    const auto data = test::FreshDataDir("options");
    // The folder "missing" is never made, so the state file has nowhere to go; the check after the
    // loop shows that the command did not make it either.
    const std::string missing = (data / "missing" / "state.json").string();
    // Several values sit just past a limit. 4294967301 is 2^32 + 5, which would turn into a
    // believable 5 if it were cut to 32 bits, and 18446744073709551616 is one more than the
    // largest 64-bit seed.
    const struct {
        std::string args;
        std::string said;
    } cases[] = {
        {"--seconds inf", "--seconds takes a number of seconds above 0 and at most 86400"},
        {"--seconds 1e9", "--seconds takes"},
        {"--seconds NaN", "--seconds takes"},
        {"--seconds 0", "--seconds takes"},
        {"--seconds -3", "--seconds takes"},
        {"--seconds 1 --set-int Level=5x", "--set-int Level: '5x' is not a whole number"},
        {"--seconds 1 --set-int Level=4294967301", "'4294967301' is outside what a stored int holds"},
        {"--seconds 1 --set-int 'Coin= 5'", "--set-int Coin: ' 5' is not a whole number"},
        {"--seconds 1 --set-float Coin=inf", "--set-float Coin: 'inf' is not a finite number"},
        {"--seconds 1 --set-float Coin=nan", "is not a finite number"},
        {"--seconds 1 --set-float Coin=1e39", "'1e39' is outside what a stored float holds"},
        {"--seconds 1 --seed ''", "a seed is a whole number from 0 to 18446744073709551615"},
        {"--seconds 1 --seed -1", "a seed is a whole number"},
        {"--seconds 1 --seed 18446744073709551616", "a seed is a whole number"},
        {"--autoplay --levels ' 3'", "' 3' is not a whole number of digits"},
        {"--seconds 1 --state-out " + missing, "does not exist"},
        {"--autoplay --levels 0", "--levels"},
        {"--autoplay --levels 10001", "--levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunShot("--data-dir " + data.string() + " simulate " + c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.exitCode, 124) << "it never ended";
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(data / "missing"));
    // The stored values were not written half-parsed.
    const auto ok = RunShot(
        "--data-dir " + data.string() +
            " simulate --seconds 0.5 --set-int Level=5 --set-float Coin=1e-50 --seed 18446744073709551615",
        "", false);
    // The seed of this run is the largest one allowed, one below the value refused above.
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    const json state = json::parse(ok.output, nullptr, false);
    EXPECT_EQ(state["prefs"]["Level"], 5);
    // 1e-50 is far below the smallest float above zero, about 1.4e-45, and so rounds to 0. That is
    // accepted, while 1e39, above the largest float of about 3.4e38, is refused.
    EXPECT_EQ(state["prefs"]["Coin"], 0.0) << "a number too small for a float is its zero";
}

TEST(CommandTruthTest, AutoplayPlaysEveryLevelAskedAndAStuckRunFailsAtItsStatedCap) {
    const auto data = test::FreshDataDir("levels");
    // Fourteen levels of a minute or more: well past 900 simulated seconds in all.
    // (Its table of levels goes to stderr; the state on stdout is read.)
    const auto played =
        RunShot("--data-dir " + data.string() + " simulate --autoplay --levels 14", "", false);
    ASSERT_EQ(played.exitCode, 0) << played.output.substr(0, 2000);
    const json state = json::parse(played.output, nullptr, false);
    ASSERT_TRUE(state.contains("levels")) << played.output.substr(0, 2000);
    // Fourteen levels finished in more than 900 seconds together show that the cap counts for each
    // level and not for the whole run.
    EXPECT_EQ(state["levels"].size(), 14u) << "more than 900 simulated seconds in all";
    EXPECT_GT(state["seconds"].get<double>(), 900.0);

    // Nothing taps start: the level is never won, and the run says so.
    const auto stuck = RunShot("--data-dir " + data.string() + " simulate");
    // Code 3 sets a run that got stuck apart from bad usage (2) and from a failed run or asset
    // (1).
    EXPECT_EQ(stuck.exitCode, 3);
    EXPECT_NE(stuck.output.find("stopped after 900 simulated seconds with 0 of 1 level(s) won"),
              std::string::npos)
        << stuck.output.substr(stuck.output.size() > 400 ? stuck.output.size() - 400 : 0);
    const auto help = RunShot("simulate --help");
    EXPECT_NE(help.output.find("900 s per level"), std::string::npos) << help.output;
    // 10000 is the largest number of levels accepted; the options test has 10001 refused.
    EXPECT_NE(help.output.find("10000"), std::string::npos);
}

// The tunings are valid JSON with zeros, negative numbers and values close to the largest float.
// 3e38 still fits a float, but 3e38 + 3e38 does not, so adding the increase to the rate once
// without a clamp would give infinity.
TEST(CommandTruthTest, AbsurdTuningNumbersAreClampedAndPlayStaysFinite) {
    const auto data = test::FreshDataDir("absurd");
    for (const char* tuning : {R"({"Speed": 0, "StartFireRate": 0, "RateIncDecreaseAmount": 0})",
                               R"({"Speed": -4, "Sensitivity": 0, "StartFireRange": -1})",
                               R"({"Speed": 3e38, "StartFireRate": 3e38, "RateIncAmount": 3e38})"}) {
        SCOPED_TRACE(tuning);
        const std::string file = test::WriteFile(data, "tuning.json", tuning);
        const auto r = test::RunRunshot("--data-dir " + data.string() + " --tuning " + file +
                                        " simulate --autoplay --seconds 30");
        EXPECT_EQ(r.exitCode, 0);
        // With false as its last argument, parse returns a discarded value for bad text instead of
        // throwing, so the check below can fail with the output shown.
        const json s = json::parse(r.output, nullptr, false);
        ASSERT_FALSE(s.is_discarded()) << r.output;
        ASSERT_TRUE(s["player"].is_object()) << r.output;
        // JSON cannot express NaN or infinity, and nlohmann::json writes them as null, so a
        // coordinate that stopped being finite would no longer be a number here.
        for (const char* axis : {"x", "y", "z"}) EXPECT_TRUE(s["player"][axis].is_number()) << s["player"];
        EXPECT_TRUE(std::isfinite(s["gun"]["fireRate"].get<double>()));
        EXPECT_TRUE(std::isfinite(s["gun"]["rateIncreaseAmount"].get<double>()));
        // Progress saved under one tuning would carry over to the next, so each starts without it.
        // remove_all accepts a file that is not there.
        std::filesystem::remove_all(data / "progress.db");
    }
}

// Opening a pipe for reading normally waits until some program opens it for writing. Nothing does
// so here, so a command that simply opened the path would sit there until the timeout.
TEST(CommandTruthTest, PipesGivenAsInputAreRefusedNotWaitedOn) {
    const auto data = test::FreshDataDir("pipes");
    const auto pipe = data / "input.json";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto script = RunShot("--data-dir " + data.string() + " simulate --script " + pipe.string());
    EXPECT_EQ(script.exitCode, 2) << script.output;
    EXPECT_NE(script.output.find("not a regular file"), std::string::npos) << script.output;
    const auto scene = RunShot("validate " + pipe.string());
    // The same pipe gives another code here: for simulate it is an option that cannot be used (2),
    // for validate it is an asset at fault (1).
    EXPECT_EQ(scene.exitCode, 1) << scene.output;
    EXPECT_NE(scene.output.find("not a regular file"), std::string::npos) << scene.output;
    const auto tuning =
        RunShot("--data-dir " + data.string() + " --tuning " + pipe.string() + " simulate --seconds 1");
    // For the tuning file only an end before the timeout is required; its code and message are
    // left open.
    EXPECT_NE(tuning.exitCode, 124);
}

TEST(CommandTruthTest, RecordingsThatAskTooMuchAreRefusedAndAFailedStartSaysWhy) {
    const auto data = test::FreshDataDir("recordings");
    // Each recording is well-formed JSON and is refused for what it asks. 1e308 is finite as a
    // double but far above the largest float, so a check for finiteness alone would let it
    // through.
    const struct {
        const char* recording;
        int exitCode;
        const char* said;
    } cases[] = {
        {R"({"seed": 1, "scene": 0, "frames": 100000000, "events": []})", 2,
         "\"frames\" is a number of frames, 0 to 5184000"},
        {R"({"seed": 1, "scene": 0, "frames": 10, "prefs": {"Coin": 1e308}, "events": []})", 2,
         "the stored value 'Coin' must be a finite number that fits its kind"},
        {R"({"seed": 1, "scene": 99999, "frames": 10, "events": []})", 2,
         "\"scene\" 99999 is not in the scene list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recording);
        const std::string file = test::WriteFile(data, "recording.json", c.recording);
        const auto r = RunShot("--data-dir " + data.string() + " simulate --replay " + file);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    // A boot scene that does not load: the player is told which and why, without -v.
    const auto assets = test::FreshDataDir("broken-boot");
    // The assets are copied so that the broken scene never touches the shipped ones.
    std::filesystem::copy(RUNSHOT_SOURCE_DIR "/assets", assets.path(),
                          std::filesystem::copy_options::recursive);
    // The text is valid JSON and its only oddity is the key "colour", so the load must fail on the
    // content, and the message can name the object and the key.
    test::WriteFile(assets / "scenes", "boot.json", R"({"objects": [{"name": "Boot", "colour": 1}]})");
    const auto broken =
        RunShot("--data-dir " + data.string() + " simulate --seconds 1", "RUNSHOT_ASSETS=" + assets.string());
    EXPECT_EQ(broken.exitCode, 1) << broken.output;
    EXPECT_NE(broken.output.find("scene 0 ('boot') could not be loaded"), std::string::npos) << broken.output;
    EXPECT_NE(broken.output.find("Boot: unknown key 'colour'"), std::string::npos) << broken.output;
}

// Opening a pipe for writing normally waits for a reader, so a plain open of the state file would
// hang after the play was done. The failed write has to come back as exit code 1.
TEST(CommandTruthTest, APipeNoProgramReadsIsAFailedWriteNotAHang) {
    const auto data = test::FreshDataDir("outputs");
    const auto pipe = data / "state.json";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto r =
        RunShot("--data-dir " + data.string() + " simulate --seconds 0.2 --state-out " + pipe.string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("it is a pipe that no program reads"), std::string::npos) << r.output;
}

TEST(CommandTruthTest, StoredCountsAtTheEndOfAnIntStayThere) {
    // Every count the game adds one to, stored at the largest int: a level played and won, a
    // purchase of each kind and the next level chosen never wrap round to a negative count.
    const auto data = test::FreshDataDir("int-max");
    std::string set;
    for (const char* key : {"Level", "RateUpgradedAmount", "RangeUpgradedAmount", "PowerLevel", "RateLevel",
                            "RangeLevel", "IncomeLevel"})
        set += std::string(" --set-int ") + key + "=2147483647";
    // 2147483647 is the largest 32-bit int, and one more would wrap to -2147483648. The huge stock
    // of coins is there so that purchases are not held back by money.
    const auto r =
        RunShot("--data-dir " + data.string() + " simulate --autoplay --levels 1 --set-float Coin=1e30" + set,
                "", false);
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
    const json prefs = json::parse(r.output, nullptr, false)["prefs"];
    for (const char* key : {"Level", "RateUpgradedAmount", "RangeUpgradedAmount", "PowerLevel", "RateLevel",
                            "RangeLevel", "IncomeLevel"})
        EXPECT_EQ(prefs[key], 2147483647) << key;
}

// Puts one faulty document after another in a copy of the assets and expects validate to name the
// file and the fault.
TEST(CommandTruthTest, ValidateChecksTheShippedTuningDocuments) {
    const auto assets = test::FreshDataDir("assets");
    std::filesystem::copy(RUNSHOT_SOURCE_DIR "/assets", assets.path(),
                          std::filesystem::copy_options::recursive);
    const std::string env = "RUNSHOT_ASSETS=" + assets.string();
    const auto clean = RunShot("validate", env);
    // The untouched copy has to pass first, or the failures below would prove nothing about the
    // documents put in.
    ASSERT_EQ(clean.exitCode, 0) << clean.output;

    // Each text replaces the whole document and has one fault: cut-off JSON, a member of the wrong
    // type, a missing member, a misspelt one, or no object at all. The misspelt case also holds
    // the correct miniGamePowers, so that nothing is missing as well.
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {R"({"miniGamePowers": [1, 2)", "tuning/GameSpecs.json: malformed JSON"},
        {R"({"miniGamePowers": "many", "_collectableCountPowerNeeded": [], "_collectablePowerPowerNeeded": [],
            "collectableLayerPowers": [], "collectableMiniGameAddAmoount": []})",
         "tuning/GameSpecs.json: GameSpecs: miniGamePowers:"},
        {R"({"miniGamePowers": [], "_collectableCountPowerNeeded": [], "_collectablePowerPowerNeeded": [],
            "collectableLayerPowers": []})",
         "tuning/GameSpecs.json: collectableMiniGameAddAmoount: missing"},
        {R"({"minigamePowers": [], "_collectableCountPowerNeeded": [], "_collectablePowerPowerNeeded": [],
            "collectableLayerPowers": [], "collectableMiniGameAddAmoount": [], "miniGamePowers": []})",
         "tuning/GameSpecs.json: minigamePowers: not a member of GameSpecs (did you mean 'miniGamePowers'?)"},
        {"[1, 2]", "tuning/GameSpecs.json: expected a JSON object"},
    };
    // Kept to be put back after the loop, so that the VarilPowers document is then the only one at
    // fault.
    const std::string shipped = test::TempFolder::Read(assets / "tuning/GameSpecs.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The unnamed stream is closed at the end of this statement, so the text is on file before
        // the command starts to read it.
        std::ofstream(assets / "tuning/GameSpecs.json") << c.text;
        const auto r = RunShot("validate", env);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        // Only the misspelt member goes on to the start of the game; the other faults are checked
        // through validate alone.
        if (std::string(c.said).find("did you mean") == std::string::npos) continue;
        // The game says a misspelt member as it starts, too.
        const auto data = test::FreshDataDir("typo-start");
        const auto started = RunShot("--data-dir " + data.string() + " simulate --seconds 0.2", env);
        // The start repeats the words of validate and adds that the member is ignored: a warning
        // here, where validate fails.
        EXPECT_NE(started.output.find("tuning: " + std::string(c.said) + "; it is ignored"),
                  std::string::npos)
            << started.output;
    }
    std::ofstream(assets / "tuning/GameSpecs.json") << shipped;
    // The first element is a valid number and the second is not, so a check of the first element
    // alone would miss it.
    std::ofstream(assets / "tuning/VarilPowers.json") << R"({"varilPowers": [1, "two"]})";
    const auto varil = RunShot("validate", env);
    EXPECT_EQ(varil.exitCode, 1);
    EXPECT_NE(varil.output.find("tuning/VarilPowers.json: FinalVarilPowers: varilPowers"), std::string::npos)
        << varil.output;
}

}  // namespace
}  // namespace rs
