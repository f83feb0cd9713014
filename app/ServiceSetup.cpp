#include "app/ServiceSetup.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/FileTuningConfig.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/ProgressDatabase.h"
#include "platform/services/RumbleHaptics.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteAnalytics.h"
#include "platform/services/SqlitePrefsStore.h"

namespace rs {

bool InstallServices(const AppOptions& options) {
    std::filesystem::path tuningFile = options.tuningFile;
    if (!tuningFile.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(tuningFile, ec)) {
            std::fprintf(stderr, "runshot: --tuning '%s' is not a readable file\n", tuningFile.c_str());
            return false;
        }
    }
    const std::filesystem::path dataDir = DataDirectory::Resolve(options.dataDir);
    std::shared_ptr<ProgressDatabase> db;
    if (dataDir.empty()) {
        Log::Info(
            "progress: no data folder (HOME is not set; use --data-dir); progress is kept in memory for this "
            "run");
    } else {
        db = ProgressDatabase::OpenIn(dataDir);
        if (tuningFile.empty()) tuningFile = dataDir / DataDirectory::kTuningFileName;
    }
    Services::Install(std::make_unique<SqlitePrefsStore>(db),
                      tuningFile.empty() ? nullptr : std::make_unique<FileTuningConfig>(tuningFile),
                      std::make_unique<SqliteAnalytics>(db), std::make_unique<RumbleHaptics>());
    return true;
}

}  // namespace rs
