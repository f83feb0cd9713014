/*
 * Takes a tuning file through reading, parsing, a shape check and a key check, and stops at the
 * first stage that fails, because each later one needs its result. The key check alone can add
 * several lines.
 */
#include "platform/services/TuningFileCheck.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/io/JsonFile.h"
#include "platform/services/FileTuningSource.h"
#include "platform/services/TuningSchema.h"

namespace rs {

std::vector<std::string> TuningFileFaults(const std::filesystem::path& file) {
    std::vector<std::string> faults;
    std::error_code ec;
    // With `ec` given, a path that cannot be looked up answers false instead of throwing, so it
    // counts as absent and gives no fault.
    if (file.empty() || !std::filesystem::exists(file, ec)) return faults;
    std::string text, error;
    nlohmann::json values;
    if (!JsonFile::ReadText(file, text, error, FileTuningSource::kMaxBytes) ||
        !JsonFile::Parse(text, values, error, {.comments = true})) {
        faults.push_back(file.string() + ": " + error);
    } else if (!values.is_object()) {
        faults.push_back(file.string() + ": expected a JSON object of tuning key to value, found " +
                         values.type_name());
    } else {
        for (const std::string& typo : TuningSchema::Typos(values))
            faults.push_back(file.string() + ": " + typo);
    }
    return faults;
}

}  // namespace rs
