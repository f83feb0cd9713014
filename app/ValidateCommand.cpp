// runshot validate [FILES...]: checks scene files and their set-up; one line per fault.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/AppCommand.h"
#include "game/flow/TuningDocuments.h"
#include "platform/io/SceneValidator.h"

namespace rs {
namespace {

struct ValidateOptions {
    std::vector<std::string> files;
    bool json = false;
};

// {"checked": what, "clean": bool, "faults": [{"file": "scenes/level1.json", "fault": "Door: ..."}]}
void PrintJson(const SetupReport& report, const std::string& what) {
    nlohmann::json faults = nlohmann::json::array();
    for (const std::string& line : report.Lines()) {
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
    "validate", "Check scene files and the level set-up (default: every scene in assets/scenes.json)",
    [](CLI::App& sub, AppOptions&) -> std::function<int()> {
        auto opts = std::make_shared<ValidateOptions>();
        sub.add_option("files", opts->files, "Scene files, or scene names under assets/scenes/");
        sub.add_flag("--json", opts->json,
                     "Print {\"checked\", \"clean\", \"faults\": [{\"file\", \"fault\"}]} instead of lines");
        return [opts]() -> int {
            const AssetPaths paths = AssetPaths::FromEnvironment();
            SetupReport report = ValidateFiles(opts->files, paths);
            // The whole game: its shipped tuning documents too.
            if (opts->files.empty()) CheckShippedTuningDocuments(paths.root / "tuning", report);
            const std::string what =
                opts->files.empty() ? "the scene list" : std::to_string(opts->files.size()) + " file(s)";
            if (opts->json) {
                PrintJson(report, what);
            } else {
                for (const auto& line : report.Lines()) std::printf("%s\n", line.c_str());
                if (report.Clean())
                    std::printf("validate: no faults in %s\n", what.c_str());
                else
                    std::printf("validate: %zu fault(s) in %s\n", report.FaultCount(), what.c_str());
            }
            return report.Clean() ? kExitDone : kExitFailed;
        };
    }}};

}  // namespace
}  // namespace rs
