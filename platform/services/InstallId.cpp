/*
 * Reuses the id on the file's first line when it parses, and otherwise makes a random one and
 * stores it for later runs.
 */
#include "platform/services/InstallId.h"

#include <fstream>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AtomicFile.h"

namespace rs {

std::string InstallId::For(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return EventIdText(RandomId());
    const std::filesystem::path file = dataDir / kFileName;
    std::string text;
    if (std::ifstream in(file); in) std::getline(in, text);
    if (EventIdFromText(text)) return text;
    std::string made = EventIdText(RandomId()), error;
    // The newline is dropped again by getline, so the id reads back exactly as made.
    if (!AtomicFile::Write(file, made + "\n", error))
        Log::Warn("analytics: the install id cannot be kept in %s (%s); this run counts as a new install",
                  file.c_str(), error.c_str());
    return made;
}

}  // namespace rs
