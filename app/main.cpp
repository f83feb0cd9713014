// runshot: play the game in a window, run it headless, check levels, take screenshots.
#include <CLI/CLI.hpp>
#include <functional>
#include <map>

#include "app/AppCommand.h"
#include "app/Version.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/services/HttpUrl.h"
#include "platform/services/Services.h"
#ifdef RUNSHOT_HAS_SDL
#include "platform/sdl/SdlAssetReader.h"
#include "platform/sdl/SdlDataFolder.h"
#endif

namespace rs {
// The list is built on the first call, so a registration that runs during static initialisation
// finds it ready, whatever order the source files are initialised in.
std::vector<AppCommand>& AppCommands() {
    static std::vector<AppCommand> commands;
    return commands;
}
}  // namespace rs

namespace {

constexpr const char* kExitCodes =
    "Exit codes: 0 done, 1 a run or asset failure, 2 bad usage, 3 a headless run that got stuck.";

}  // namespace

int main(int argc, char** argv) {
#ifdef RUNSHOT_HAS_SDL
    // The shipped files come through SDL's streams, as they will from a phone package or a page.
    rs::ReadAssetsWithSdl();
    // Where the XDG rules do not apply (a phone, a browser), progress lives in SDL's app folder.
    rs::UseSdlDataFolder("runshot");
#endif
    CLI::App app{"Runshot: a runner-shooter. Steer by dragging; the gun fires by itself."};
    app.footer(kExitCodes);
    app.require_subcommand(0, 1);
    app.set_version_flag("-V,--version", rs::VersionText());
    rs::AppOptions shared;
    app.add_option("--data-dir", shared.dataDir,
                   "Folder of the stored progress (default: $XDG_DATA_HOME/runshot)");
    app.add_option("--tuning", shared.tuningFile, "Tuning file (a JSON object of key to value)");
    const CLI::Validator httpAddress(
        [](std::string& text) {
            std::string error;
            return rs::HttpUrl::Parse(text, error) ? std::string() : error + ": '" + text + "'";
        },
        "URL");
    app.add_option("--tuning-url", shared.tuningUrl,
                   "Tuning service (http:// or https://) answering a JSON object of key to value; its "
                   "values win over the tuning file's")
        ->check(httpAddress);
    app.add_option("--analytics-url", shared.analyticsUrl,
                   "Analytics endpoint (http:// or https://) that takes the queued events by POST")
        ->check(httpAddress);
    app.add_flag("-v,--verbose", shared.verbose,
                 "Echo the diagnostic log to stderr (loads, frame rates, services); -vv also the game's "
                 "play-by-play debug lines");
    app.add_option(
           "--writers", shared.writers,
           "How progress and events are stored: 'thread' (a thread of their own) or 'inline' (on the "
           "frame thread at level starts, wins, purchases and quitting, as a build without threads does)")
        ->check(CLI::IsMember({"thread", "inline"}));
    app.add_flag("--dev", shared.dev,
                 "Development keys: N next level, G one more cylinder, L, P, C a gate's bullet, power "
                 "and count (R, reload, works without)");
    app.add_flag("--strict", shared.strict,
                 "A level that does not load ends the run with exit code 1 (it is always reported)");

    std::map<std::string, std::function<int()>> actions;
    std::map<std::string, CLI::App*> subs;
    for (auto& command : rs::AppCommands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        sub->fallthrough();  // the shared options may also come after the subcommand
        sub->footer(kExitCodes);
        subs[command.name] = sub;
        actions[command.name] = command.setup(*sub, shared);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help, --version
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);  // says what was wrong
        return rs::kExitUsage;
    }
    rs::Log::SetVerbosity(shared.verbose);
    rs::Input::SetDevelopmentKeys(shared.dev);
    // The services go before the program ends: what they hold is saved, and their threads stop.
    const auto run = [](const std::function<int()>& action) {
        const int rc = action();
        rs::Services::InstallInMemory();
        return rc;
    };
    for (auto& [name, sub] : subs)
        if (sub->parsed()) return run(actions[name]);
    // No subcommand: play (which says what to do instead where there is no display).
    if (actions.count("play")) return run(actions["play"]);
    std::printf("%s", app.help().c_str());
    return rs::kExitUsage;
}
