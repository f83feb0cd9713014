/*
 * Checks a tuning answer and keeps it on disk with its address and fetch time. Read() accepts only
 * what has the shape Write() produces and was kept for the same address.
 */
#include "platform/services/TuningCache.h"

#include "platform/io/JsonFile.h"
#include "platform/services/AtomicFile.h"

namespace rs {

bool TuningCache::ParseAnswer(std::string_view text, nlohmann::json& values, std::string& problem) {
    if (!JsonFile::Parse(text, values, problem)) return false;
    if (values.is_object()) return true;
    problem = std::string("the answer is a JSON ") + values.type_name() + ", not an object of key to value";
    return false;
}

std::optional<nlohmann::json> TuningCache::Read(const std::filesystem::path& file, const HttpUrl& url,
                                                std::string& problem) {
    problem.clear();
    std::string text;
    // Allows 2 MiB, twice kMaxBytes, because the kept file adds the wrapper and indentation to the
    // answer.
    if (!JsonFile::ReadText(file, text, problem, kMaxBytes * 2)) {
        // Relies on ReadText()'s exact wording; if that changed, a missing file would be reported
        // as a problem.
        if (problem == "no such file") problem.clear();
        return std::nullopt;
    }
    nlohmann::json kept;
    if (!JsonFile::Parse(text, kept, problem)) return std::nullopt;
    // Anything but an object gives end() for both, so the test below stops before dereferencing
    // either iterator.
    const auto values = kept.is_object() ? kept.find("values") : kept.end();
    const auto from = kept.is_object() ? kept.find("url") : kept.end();
    if (values == kept.end() || !values->is_object() || from == kept.end() || !from->is_string()) {
        problem = "it is not a kept tuning answer";
        return std::nullopt;
    }
    if (from->get<std::string>() != url.ToString()) return std::nullopt;  // another service's
    return std::move(*values);
}

bool TuningCache::Write(const std::filesystem::path& file, const HttpUrl& url, const nlohmann::json& values,
                        std::int64_t fetched, std::string& error) {
    const nlohmann::json kept = {{"url", url.ToString()}, {"fetched", fetched}, {"values", values}};
    return AtomicFile::Write(file, kept.dump(1) + "\n", error);
}

}  // namespace rs
