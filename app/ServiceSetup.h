#pragma once
// Installs the game's real services from the shared options: stored progress and the analytics
// queue in progress.db under the data folder, tuning from --tuning or the folder's tuning.json,
// and haptics that rumble a controller once the window sets one.
#include "app/AppCommand.h"

namespace rs {

// False only when an option cannot be used (a --tuning path that is not a readable file); the
// error is printed. A data folder that cannot be written is logged and progress is kept in memory.
bool InstallServices(const AppOptions& options);

}  // namespace rs
