/*
 * Reads the tuning file as text, with a limit of 4 MiB (4194304 bytes), and leaves parsing to the
 * caller.
 */
#include "platform/services/FileTuningSource.h"

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"

namespace rs {

std::optional<std::string> FileTuningSource::Fetch() {
    std::string text, error;
    if (!JsonFile::ReadText(file_, text, error, kMaxBytes)) {
        // Matches the wording JsonFile gives, so the two must change together.
        if (error != "no such file")
            Log::Printf("tuning: '%s': %s; built-in defaults are used", file_.c_str(), error.c_str());
        return std::nullopt;
    }
    return text;
}

}  // namespace rs
