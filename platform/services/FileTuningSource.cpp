#include "platform/services/FileTuningSource.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"

namespace rs {

std::optional<std::string> FileTuningSource::Fetch() {
    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (ec || !std::filesystem::is_regular_file(status)) {
        Log::Printf("tuning: '%s' is not a readable file; built-in defaults are used", file_.c_str());
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file_, ec);
    if (ec || size > kMaxBytes) {
        Log::Printf("tuning: '%s' is too large or unreadable; built-in defaults are used", file_.c_str());
        return std::nullopt;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Log::Printf("tuning: '%s' could not be read; built-in defaults are used", file_.c_str());
        return std::nullopt;
    }
    return std::move(text).str();
}

}  // namespace rs
