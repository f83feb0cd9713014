#pragma once
// Reading designers' JSON files: a readable message for a missing, oversized or malformed file.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace rs {

class JsonFile {
  public:
    static constexpr std::uintmax_t kMaxBytes = 64u << 20;

    // False with `error` set ("malformed JSON at line 3, column 7: ...").
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
    static bool ReadText(const std::filesystem::path& file, std::string& out, std::string& error);
    static bool Read(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
};

}  // namespace rs
