// runshot simulate: the game headless at a fixed 1/60 s frame, driven by a script or the
// autoplayer; prints where the game stands at the end as one JSON object.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AppCommand.h"
#include "app/GameSetup.h"
#include "app/Simulation.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

struct SimulateArgs {
    SimulationOptions options;
    std::vector<std::string> setInts, setFloats;
    long long seed = -1;
};

// Writes KEY=V assignments to the stored progress; answers false (with a message) on a bad one.
template <class Write>
bool WriteStored(const std::vector<std::string>& assignments, const char* option, Write write) {
    for (const auto& a : assignments) {
        std::string key, value;
        if (!ParseAssignment(a, key, value)) {
            std::fprintf(stderr, "simulate: %s takes KEY=VALUE, not '%s'\n", option, a.c_str());
            return false;
        }
        try {
            write(key, value);
        } catch (const std::exception&) {
            std::fprintf(stderr, "simulate: %s %s: '%s' is not a number\n", option, key.c_str(),
                         value.c_str());
            return false;
        }
    }
    return true;
}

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
    if (!WriteStored(
            args.setInts, "--set-int",
            [](const std::string& k, const std::string& v) { Services::Prefs().SetInt(k, std::stoi(v)); }) ||
        !WriteStored(args.setFloats, "--set-float", [](const std::string& k, const std::string& v) {
            Services::Prefs().SetFloat(k, std::stof(v));
        }))
        return 2;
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
        sub.add_option("--set-int", args->setInts,
                       "KEY=V: a stored int written before the first scene loads");
        sub.add_option("--set-float", args->setFloats,
                       "KEY=V: a stored float written before the first scene loads");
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
