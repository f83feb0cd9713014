#pragma once
// Installs the game's real services from the shared options: stored progress and the analytics
// queue in progress.db under the data folder, tuning from --tuning or the folder's tuning.json
// (below the service at --tuning-url, whose last answer is kept in the folder), events delivered
// to --analytics-url, and haptics that rumble a controller once the window sets one.
#include "app/AppCommand.h"

namespace rs {

#include <filesystem>

// The tuning file the game reads: --tuning, else tuning.json in the data folder (empty when there is
// no data folder). It may not exist.
std::filesystem::path TuningFilePath(const AppOptions& options);

// Whether the services may use the network (a command that only shows stored things does not).
enum class ServiceNetwork { On, Off };

// False only when an option cannot be used (a --tuning path that is not a readable file); the
// error is printed. A data folder that cannot be written is logged and progress is kept in memory.
bool InstallServices(const AppOptions& options, ServiceNetwork network = ServiceNetwork::On);

}  // namespace rs
