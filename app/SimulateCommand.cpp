// runshot simulate: the headless loop at a fixed 1/60 s frame.
#include <cstdio>

#include "app/AppCommand.h"
#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace rs {
namespace {

struct SimulateOptions {
    double seconds = -1.0;
};

const AppCommandRegistration kSimulate{AppCommand{
    "simulate", "Run the game headless at a fixed 1/60 s frame",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        auto opts = std::make_shared<SimulateOptions>();
        sub.add_option("--seconds", opts->seconds, "Simulated seconds to run");
        return [opts, &shared]() -> int {
            Engine engine;
            GameSetup setup(engine, shared);
            if (!setup.Ready()) return 1;
            const double seconds = opts->seconds >= 0 ? opts->seconds : 10.0;
            const long frames = static_cast<long>(seconds / Time::kHeadlessFrame + 0.5);
            setup.StartFirstScene();
            for (long i = 0; i < frames; ++i) engine.Frame(Time::kHeadlessFrame);
            std::printf("{\"scene\": %d, \"frames\": %ld}\n", engine.ActiveSceneIndex(), frames);
            return 0;
        };
    }}};

}  // namespace
}  // namespace rs
