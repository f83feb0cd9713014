// runshot simulate: the game headless at a fixed 1/60 s frame, driven by a script or the
// autoplayer; prints where the game stands at the end as one JSON object.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include "app/AppCommand.h"
#include "app/GameSetup.h"
#include "app/LevelTable.h"
#include "app/Simulation.h"
#include "app/StoredValues.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

// Stated in --help; refused beyond.
constexpr double kMaxSeconds = 24.0 * 60.0 * 60.0;
constexpr int kMaxLevels = 10000;

struct SimulateArgs {
    SimulationOptions options;
    StoredValues stored;
    long long seed = -1;
};

// A finite number no larger than `largest`, the whole text (not inf, not nan).
std::optional<double> ParseFinite(const std::string& text, double largest) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || std::fabs(value) > largest)
        return std::nullopt;
    return value;
}

bool WriteState(const std::string& file, const nlohmann::json& state) {
    std::ofstream out(file);
    out << state.dump(2) << "\n";
    out.close();
    if (out) return true;
    std::fprintf(stderr, "simulate: could not write the state to %s\n", file.c_str());
    return false;
}

int RunSimulate(SimulateArgs& args, const AppOptions& shared) {
    SimulationOptions& o = args.options;
    std::vector<ScriptEvent> script;
    if (!o.scriptFile.empty() && !LoadScriptFile(o.scriptFile, script)) return 2;
    const std::string stateOut = std::exchange(o.stateOut, std::string());
    if (!stateOut.empty()) {
        const std::filesystem::path folder = std::filesystem::absolute(stateOut).parent_path();
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            std::fprintf(stderr, "simulate: --state-out %s: the folder %s does not exist\n", stateOut.c_str(),
                         folder.c_str());
            return 2;
        }
    }
    if (args.seed >= 0) {
        o.seed = static_cast<std::uint64_t>(args.seed);
        o.seeded = true;
    }
    Engine engine;
    GameSetup setup(engine, shared);
    if (!setup.Ready()) return 1;
    if (!WriteStoredValues(args.stored, "simulate")) return 2;
    if (!setup.StartFirstScene()) return 1;
    Simulation sim(engine, o, std::move(script));
    const nlohmann::json state = sim.Run();
    std::cout << state.dump(2) << std::endl;
    // The table goes to stderr, so stdout stays the one JSON object.
    if (o.autoplay && state.contains("levels")) std::fputs(LevelTable(state["levels"]).c_str(), stderr);
    if (!stateOut.empty() && !WriteState(stateOut, state)) return 1;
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
        sub.add_option("--seed", args->seed, "Seed of the random numbers");
        AddStoredValueOptions(sub, args->stored);
        sub.add_option("--script", o.scriptFile, "JSON list of timed inputs")->check(CLI::ExistingFile);
        sub.add_flag("--autoplay", o.autoplay, "Play by itself: start, steer, next");
        CLI::Option* levels =
            sub.add_option("--levels", o.levels,
                           "With --autoplay: levels to play in a row, 1 to 10000, going on to the next after "
                           "the last (the run ends on its start screen; without --levels it ends on the one "
                           "level's win screen); a table of the levels goes to stderr")
                ->check(CLI::Range(1, kMaxLevels));
        sub.add_option("--state-out", o.stateOut,
                       "Also write the final state to this file (its folder must exist)");
        // The shared options (data dir, tuning) are read when the command runs.
        return [args, levels, &shared]() -> int {
            args->options.goOnAfterLast = args->options.autoplay && levels->count() > 0;
            return RunSimulate(*args, shared);
        };
    }}};

}  // namespace
}  // namespace rs
