#pragma once
// The runshot command's subcommands register themselves here, one file each.
#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace rs {

// Options every subcommand shares.
struct AppOptions {
    std::string dataDir;       // --data-dir: where progress is stored
    std::string tuningFile;    // --tuning: the tuning file
    std::string tuningUrl;     // --tuning-url: the remote tuning service
    std::string analyticsUrl;  // --analytics-url: where events are delivered
    int verbose = 0;           // -v: echo the diagnostic log to stderr; -vv: its debug lines too
    std::string writers;       // --writers: "thread" or "inline" (empty: the build's own way)
    bool dev = false;          // --dev: the development keys act
    bool strict = false;       // --strict: a level that does not load ends the run with exit code 1
};

// The command's exit codes, the same for every subcommand.
enum ExitCode : int {
    kExitDone = 0,
    kExitFailed = 1,  // the run or an asset failed
    kExitUsage = 2,   // bad usage: an option or argument it cannot take
    kExitStuck = 3,   // a headless run that won nothing in its time
};

struct AppCommand {
    std::string name;
    std::string description;
    // Adds the subcommand's options; returns the action run when the subcommand is chosen.
    std::function<std::function<int()>(CLI::App& sub, AppOptions& shared)> setup;
};

std::vector<AppCommand>& AppCommands();

struct AppCommandRegistration {
    explicit AppCommandRegistration(AppCommand command) { AppCommands().push_back(std::move(command)); }
};

}  // namespace rs
