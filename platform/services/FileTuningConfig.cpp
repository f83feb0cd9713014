#include "platform/services/FileTuningConfig.h"

#include "platform/core/Log.h"
#include "platform/services/FileTuningSource.h"

namespace rs {

FileTuningConfig::FileTuningConfig(std::unique_ptr<TuningSource> source) : source_(std::move(source)) {
    Refresh();
}

FileTuningConfig::FileTuningConfig(const std::filesystem::path& file)
    : FileTuningConfig(std::make_unique<FileTuningSource>(file)) {}

void FileTuningConfig::Refresh() {
    values_.Clear();
    if (!source_) return;
    std::optional<std::string> text = source_->Fetch();
    if (!text) return;
    nlohmann::json parsed =
        nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Printf("tuning: '%s' is not a JSON object of key to value; built-in defaults are used",
                    source_->Describe().c_str());
        return;
    }
    values_.Assign(std::move(parsed));
}

}  // namespace rs
