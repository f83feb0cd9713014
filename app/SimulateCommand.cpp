// runshot simulate: the game headless at a fixed 1/60 s frame, driven by a script or the
// autoplayer; prints where the game stands at the end as one JSON object.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "app/AppCommand.h"
#include "app/GameSetup.h"
#include "app/LevelTable.h"
#include "app/NumberText.h"
#include "app/OutputFile.h"
#include "app/Simulation.h"
#include "app/StoredValues.h"
#include "app/ThrowawayFolder.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

// Stated in --help; refused beyond.
constexpr double kMaxSeconds = 24.0 * 60.0 * 60.0;
// The upper bound that --levels is checked against when the options are parsed.
constexpr int kMaxLevels = 10000;

struct SimulateArgs {
    SimulationOptions options;
    StoredValues stored;
    std::string seed;  // empty: a script's own, or the random numbers as they come
    std::string replayFile;
    std::string tableOut;  // the per-level table, as CSV (JSON for a .json name)
    std::string player = "bot";
};

// A finite number no larger than `largest`, the whole text (not inf, not nan).
std::optional<double> ParseFinite(const std::string& text, double largest) {
    // from_chars ignores the locale and skips no leading space. It stops at the first character
    // that does not fit, so "12s" leaves ptr short of end and is refused.
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || std::fabs(value) > largest)
        return std::nullopt;
    return value;
}

bool WriteState(const std::string& file, const nlohmann::json& state) {
    std::string why;
    if (WriteOutputFile(file, state.dump(2) + "\n", why)) return true;
    std::fprintf(stderr, "simulate: could not write the state to %s (%s)\n", file.c_str(), why.c_str());
    return false;
}

// What a replay needs beyond the script: a data folder of its own (unless one is given), so the
// recorded progress never lands on the player's, and the recorded tuning as a file.
struct ReplayFolder {
    std::unique_ptr<ThrowawayFolder> folder;

    // False (with a message) when the folder or the tuning file cannot be made.
    bool Prepare(const Script& script, AppOptions& shared) {
        // Recorded tuning is used only when the script has a tuning object and no --tuning file
        // was given, so the command line wins.
        const bool needsTuning = script.tuning.is_object() && shared.tuningFile.empty();
        // With a data folder given and no tuning to write, nothing temporary is needed and
        // `folder` stays null.
        if (!shared.dataDir.empty() && !needsTuning) return true;
        folder = std::make_unique<ThrowawayFolder>("runshot-replay");
        if (folder->Path().empty()) {
            std::fprintf(stderr, "simulate: no temporary folder could be made for the replay\n");
            return false;
        }
        // The data goes in a subfolder of its own, so the tuning file written beside it is not
        // inside the data folder. A folder named with --data-dir is kept even when only the tuning
        // needs a temporary place.
        if (shared.dataDir.empty()) shared.dataDir = folder->Path() + "/data";
        if (needsTuning) {
            shared.tuningFile = folder->Path() + "/tuning.json";
            std::ofstream out(shared.tuningFile);
            out << script.tuning.dump(2) << "\n";
            if (!out) {
                std::fprintf(stderr, "simulate: could not write the recorded tuning\n");
                return false;
            }
        }
        return true;
    }
};

int RunSimulate(SimulateArgs& args, const AppOptions& given) {
    SimulationOptions& o = args.options;
    AppOptions shared = given;
    const bool replay = !args.replayFile.empty();
    Script script;
    const std::string& scriptFile = replay ? args.replayFile : o.scriptFile;
    if (!scriptFile.empty() && !LoadScriptFile(scriptFile, script)) return 2;
    // A replay's development keys are as they were in the recording: a key the window ignored is
    // ignored again, and one that acted acts.
    if (replay)
        Input::SetDevelopmentKeys(script.dev);
    else if (script.dev)
        Input::SetDevelopmentKeys(true);
    const std::string stateOut = std::exchange(o.stateOut, std::string());
    for (const auto& [option, file] :
         {std::pair{"--state-out", stateOut}, std::pair{"--table-out", args.tableOut}}) {
        if (file.empty()) continue;
        const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            std::fprintf(stderr, "simulate: %s %s: the folder %s does not exist\n", option, file.c_str(),
                         folder.c_str());
            return 2;
        }
    }
    ReplayFolder replayFolder;
    if (replay && !replayFolder.Prepare(script, shared)) return 1;
    Engine engine;
    GameSetup setup(engine, shared);
    if (!setup.Ready()) return 1;
    // The stored progress the script started from, then what the command line says on top.
    if (replay && !given.dataDir.empty() && !Services::Prefs().All().empty())
        std::fprintf(stderr,
                     "simulate: the data folder already holds progress; the replay may not end where the "
                     "recording did\n");
    WriteScriptPrefs(script.prefs);
    if (!WriteStoredValues(args.stored, "simulate")) return 2;
    if (script.screen.x > 0) Input::SetScreenSize(script.screen);
    const std::optional<std::uint64_t> givenSeed = ParseSeed(args.seed);
    if (givenSeed)
        Random::InitState(*givenSeed);
    else if (script.seed)
        Random::InitState(*script.seed);
    if (script.scene >= engine.SceneCount()) {
        std::fprintf(stderr, "simulate: %s: \"scene\" %d is not in the scene list (0 to %d)\n",
                     scriptFile.c_str(), script.scene, engine.SceneCount() - 1);
        return 2;
    }
    if (script.scene >= 0 ? !setup.StartScene(script.scene) : !setup.StartFirstScene()) return 1;
    if (replay) o.frames = script.frames;
    o.stop = [&setup] { return setup.LoadFailed(); };
    BotSteeringNamed(args.player, o.steering);
    if (givenSeed) o.botSeed = *givenSeed;
    Simulation sim(engine, o, std::move(script.events));
    const nlohmann::json state = sim.Run();
    std::cout << state.dump(2) << std::endl;
    // The table goes to stderr, so stdout stays the one JSON object.
    if (o.autoplay && state.contains("levels") && !setup.LoadFailed())
        std::fputs(LevelTable(state["levels"]).c_str(), stderr);
    if (!stateOut.empty() && !WriteState(stateOut, state)) return 1;
    if (!args.tableOut.empty()) {
        std::string error;
        if (!WriteLevelTable(args.tableOut, state.value("levels", nlohmann::json::array()), error)) {
            std::fprintf(stderr, "simulate: %s\n", error.c_str());
            return 1;
        }
    }
    if (setup.LoadFailed()) return kExitFailed;
    if (sim.Stuck()) {
        std::fprintf(
            stderr,
            "simulate: stopped after %.0f simulated seconds with %d of %d level(s) won (the limit is %.0f s "
            "per level)\n",
            Simulation::kSecondsPerLevelCap * sim.LevelsWanted(), sim.LevelsWon(), sim.LevelsWanted(),
            Simulation::kSecondsPerLevelCap);
        return 3;
    }
    return 0;
}

// --seconds: finite, above zero, at most a simulated day.
std::string CheckSeconds(const std::string& text) {
    // Serves as a CLI11 check, where an empty answer means valid and other text is the error
    // shown. "86400" passes, while "0", "-1", "1e5" and "10s" are refused.
    const auto v = ParseFinite(text, kMaxSeconds);
    if (!v || *v <= 0)
        return "--seconds takes a number of seconds above 0 and at most " + std::to_string(int(kMaxSeconds)) +
               ", not '" + text + "'";
    return {};
}

const AppCommandRegistration kSimulate{AppCommand{
    "simulate", "Run the game headless at a fixed 1/60 s frame",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        auto args = std::make_shared<SimulateArgs>();
        SimulationOptions& o = args->options;
        sub.add_option(
               "--seconds", o.seconds,
               "Simulated seconds to run, above 0 and at most 86400 (default: until the level is won, "
               "and a second; a run that wins nothing in 900 s per level asked stops with exit code 3)")
            ->check(CLI::Validator(CheckSeconds, "SECONDS"));
        sub.add_option("--seed", args->seed,
                       "Seed of the random numbers, 0 to 18446744073709551615 (instead of a script's own)")
            ->check(SeedText());
        AddStoredValueOptions(sub, args->stored);
        CLI::Option* script =
            sub.add_option("--script", o.scriptFile,
                           "Script of inputs: a JSON list of timed inputs, or an object with its inputs in "
                           "\"events\" and the \"seed\" and \"prefs\" it starts from")
                ->check(CLI::ExistingFile);
        CLI::Option* replay =
            sub.add_option("--replay", args->replayFile,
                           "Play back a recording of `runshot play --record` to the frame, from the seed, "
                           "stored progress and tuning it started with, in a data folder of its own unless "
                           "--data-dir is given")
                ->check(CLI::ExistingFile)
                ->excludes(script);
        CLI::Option* autoplay =
            sub.add_flag("--autoplay", o.autoplay, "Play by itself: start, steer, next")->excludes(replay);
        sub.add_option("--player", args->player,
                       "With --autoplay: how it steers: 'bot' (toward what it sees, the default), 'idle' "
                       "(never touches the screen) or 'wander' (drags to random places, blind to the "
                       "track); every one shops and taps alike")
            ->check(CLI::IsMember({"bot", "idle", "wander"}))
            ->needs(autoplay);
        CLI::Option* levels =
            sub.add_option("--levels", o.levels,
                           "With --autoplay: levels to play in a row, 1 to 10000, going on to the next after "
                           "the last (the run ends on its start screen; without --levels it ends on the one "
                           "level's win screen); a table of the levels goes to stderr")
                ->check(DigitsOnly() & CLI::Range(1, kMaxLevels));
        sub.add_flag("--progress", o.progress,
                     "Print a JSON line to stderr as each level starts, is won or fails: the scene, the "
                     "stored Coin, Level and LevelPref, the levels won and failed so far, and the resident "
                     "memory (residentKiB)");
        sub.add_option("--state-out", o.stateOut,
                       "Also write the final state to this file (its folder must exist)");
        sub.add_option("--table-out", args->tableOut,
                       "Also write the table of the levels played to this file, as CSV (JSON when its name "
                       "ends in .json); its folder must exist")
            ->check([](const std::string& f) { return f.empty() ? "--table-out takes a file name" : ""; });
        // The shared options (data dir, tuning) are read when the command runs.
        return [args, levels, &shared]() -> int {
            args->options.goOnAfterLast = args->options.autoplay && levels->count() > 0;
            return RunSimulate(*args, shared);
        };
    }}};

}  // namespace
}  // namespace rs
