// runshot validate [FILES...]: checks scene files and their set-up; one line per fault.
#include <cstdio>
#include <memory>

#include "app/AppCommand.h"
#include "game/flow/TuningDocuments.h"
#include "platform/io/SceneValidator.h"

namespace rs {
namespace {

const AppCommandRegistration kValidate{AppCommand{
    "validate", "Check scene files and the level set-up (default: every scene in assets/scenes.json)",
    [](CLI::App& sub, AppOptions&) -> std::function<int()> {
        auto files = std::make_shared<std::vector<std::string>>();
        sub.add_option("files", *files, "Scene files, or scene names under assets/scenes/");
        return [files]() -> int {
            const AssetPaths paths = AssetPaths::FromEnvironment();
            SetupReport report = ValidateFiles(*files, paths);
            // The whole game: its shipped tuning documents too.
            if (files->empty()) CheckShippedTuningDocuments(paths.root / "tuning", report);
            for (const auto& line : report.Lines()) std::printf("%s\n", line.c_str());
            const std::string what =
                files->empty() ? "the scene list" : std::to_string(files->size()) + " file(s)";
            if (report.Clean()) {
                std::printf("validate: no faults in %s\n", what.c_str());
                return 0;
            }
            std::printf("validate: %zu fault(s) in %s\n", report.FaultCount(), what.c_str());
            return 1;
        };
    }}};

}  // namespace
}  // namespace rs
