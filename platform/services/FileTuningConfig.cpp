/*
 * Serves tuning values from a source's JSON text, fetched once on construction and again on each
 * Refresh().
 */
#include "platform/services/FileTuningConfig.h"

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "platform/services/FileTuningSource.h"

namespace rs {

FileTuningConfig::FileTuningConfig(std::unique_ptr<TuningSource> source) : source_(std::move(source)) {
    Refresh();
}

FileTuningConfig::FileTuningConfig(const std::filesystem::path& file)
    : FileTuningConfig(std::make_unique<FileTuningSource>(file)) {}

void FileTuningConfig::Refresh() {
    // Cleared before the fetch, so a source that has gone silent or broken leads back to the
    // defaults and not to values from an earlier fetch.
    values_.Clear();
    if (!source_) return;
    std::optional<std::string> text = source_->Fetch();
    if (!text) return;
    nlohmann::json parsed;
    std::string error;
    // An empty error here means the text parsed but was, say, an array.
    if (!JsonFile::Parse(*text, parsed, error, {.comments = true}) || !parsed.is_object()) {
        Log::Printf("tuning: '%s' is not a JSON object of key to value (%s); built-in defaults are used",
                    source_->Describe().c_str(), error.empty() ? "another kind of value" : error.c_str());
        return;
    }
    values_.Assign(std::move(parsed), source_->Describe());
}

}  // namespace rs
