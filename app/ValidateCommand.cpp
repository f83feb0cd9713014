// runshot validate [FILES...]: checks scene files and their set-up; one line per fault.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/AppCommand.h"
#include "app/ServiceSetup.h"
#include "game/flow/TuningDocuments.h"
#include "platform/io/SceneValidator.h"
#include "platform/services/TuningFileCheck.h"

namespace rs {
namespace {

// No files means the whole game is checked, not that there is nothing to do.
struct ValidateOptions {
    std::vector<std::string> files;
    bool json = false;
};

// {"checked": what, "clean": bool, "faults": [{"file": "scenes/level1.json", "fault": "Door: ..."}]}
void PrintJson(const SetupReport& report, const std::string& what) {
    // Starts as an array, so a report without lines prints "faults": [] and not null.
    nlohmann::json faults = nlohmann::json::array();
    for (const std::string& line : report.Lines()) {
        // Only the first colon followed by a space splits the line: "scenes/level1.json: Door: no
        // target" gives the file "scenes/level1.json" and the fault "Door: no target". Without
        // one, the whole line is the fault and the file is empty.
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos)
            faults.push_back({{"file", ""}, {"fault", line}});
        else
            faults.push_back({{"file", line.substr(0, colon)}, {"fault", line.substr(colon + 2)}});
    }
    const nlohmann::json out = {{"checked", what}, {"clean", report.Clean()}, {"faults", faults}};
    std::printf("%s\n", out.dump(2).c_str());
}

const AppCommandRegistration kValidate{AppCommand{
    "validate",
    "Check scene files and the level set-up (default: every scene in assets/scenes.json, the shipped tuning "
    "documents and the tuning file: --tuning, or the data folder's tuning.json)",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        auto opts = std::make_shared<ValidateOptions>();
        sub.add_option("files", opts->files, "Scene files, or scene names under assets/scenes/");
        sub.add_flag("--json", opts->json,
                     "Print {\"checked\", \"clean\", \"faults\": [{\"file\", \"fault\"}]} instead of lines");
        // The shared options are captured by reference because this action is made before the
        // arguments are parsed; a copy would hold only the defaults. They live in main, which runs
        // the action before it returns.
        return [opts, &shared]() -> int {
            const AssetPaths paths = AssetPaths::FromEnvironment();
            SetupReport report = ValidateFiles(opts->files, paths);
            // The whole game: its shipped tuning documents too, and the tuning file it would read.
            if (opts->files.empty()) {
                // Adds to the report ValidateFiles began, so the fault count and exit code below
                // cover everything.
                CheckShippedTuningDocuments(paths.root / "tuning", report);
                // The tuning file the game would read: --tuning, or the data folder's.
                const std::filesystem::path tuning = TuningFilePath(shared);
                // With an error code, exists() returns false on a failed lookup and does not
                // throw. This line about a missing file is added only when --tuning named it.
                std::error_code ec;
                if (!shared.tuningFile.empty() && !std::filesystem::exists(tuning, ec))
                    report.AddLine(tuning.string() + ": no such file");
                for (std::string& fault : TuningFileFaults(tuning)) report.AddLine(std::move(fault));
            }
            // Counts the arguments given: two names read "2 file(s)".
            const std::string what =
                opts->files.empty() ? "the scene list" : std::to_string(opts->files.size()) + " file(s)";
            // The JSON is printed without the closing summary line, so stdout holds one document
            // that can be parsed whole.
            if (opts->json) {
                PrintJson(report, what);
            } else {
                for (const auto& line : report.Lines()) std::printf("%s\n", line.c_str());
                if (report.Clean())
                    std::printf("validate: no faults in %s\n", what.c_str());
                else
                    std::printf("validate: %zu fault(s) in %s\n", report.FaultCount(), what.c_str());
            }
            // The exit code is the same for both output forms, so a script can rely on it without
            // reading the text.
            return report.Clean() ? kExitDone : kExitFailed;
        };
    }}};

}  // namespace
}  // namespace rs
