// runshot simulate: the game headless at a fixed 1/60 s frame, driven by a script or the
// autoplayer; prints where the game stands at the end as one JSON object.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AppCommand.h"
#include "app/GameSetup.h"
#include "app/Simulation.h"
#include "app/StoredValues.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

struct SimulateArgs {
    SimulationOptions options;
    StoredValues stored;
    long long seed = -1;
};

int RunSimulate(SimulateArgs& args, const AppOptions& shared) {
    SimulationOptions& o = args.options;
    std::vector<ScriptEvent> script;
    if (!o.scriptFile.empty() && !LoadScriptFile(o.scriptFile, script)) return 2;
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
    return 0;
}

const AppCommandRegistration kSimulate{AppCommand{
    "simulate", "Run the game headless at a fixed 1/60 s frame",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        auto args = std::make_shared<SimulateArgs>();
        SimulationOptions& o = args->options;
        sub.add_option("--seconds", o.seconds,
                       "Simulated seconds to run (default: until the level is won, and a second)");
        sub.add_option("--seed", args->seed, "Seed of the random numbers");
        AddStoredValueOptions(sub, args->stored);
        sub.add_option("--script", o.scriptFile, "JSON list of timed inputs")->check(CLI::ExistingFile);
        sub.add_flag("--autoplay", o.autoplay, "Play by itself: start, steer, next");
        sub.add_option("--levels", o.levels, "With --autoplay: levels to play in a row")
            ->check(CLI::PositiveNumber);
        sub.add_option("--state-out", o.stateOut, "Also write the final state to this file");
        // The shared options (data dir, tuning) are read when the command runs.
        return [args, &shared]() -> int { return RunSimulate(*args, shared); };
    }}};

}  // namespace
}  // namespace rs
