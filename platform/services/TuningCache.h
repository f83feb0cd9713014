#pragma once
// The tuning service's last good answer, kept in the data folder so that the next start has it
// before any network. The file says which service answered, and when:
//   {"url": "https://example.com/tuning", "fetched": 1798009262, "values": {...}}
// An answer kept from another address is not used.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/services/HttpUrl.h"

namespace rs {

class TuningCache {
  public:
    static constexpr std::uintmax_t kMaxBytes = 1u << 20;

    // What a service's answer must be: the text of one JSON object (nested no deeper, and no
    // larger, than JsonFile allows). False with `problem` set.
    static bool ParseAnswer(std::string_view text, nlohmann::json& values, std::string& problem);

    // The values kept for `url`. Nothing when there is no file (problem empty), or when the file
    // cannot be used (problem set).
    static std::optional<nlohmann::json> Read(const std::filesystem::path& file, const HttpUrl& url,
                                              std::string& problem);
    // Replaces the file whole (see AtomicFile). False with `error` set; the old file stays.
    static bool Write(const std::filesystem::path& file, const HttpUrl& url, const nlohmann::json& values,
                      std::int64_t fetched, std::string& error);
};

}  // namespace rs
