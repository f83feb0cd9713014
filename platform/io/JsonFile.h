#pragma once
// Reading JSON from outside the program (designers' files, tuning, scripts): a readable message
// for a missing, oversized, too deeply nested or malformed text, never a crash or a hang. Only
// regular files are opened (a pipe or a device is refused, not waited on).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace rs {

class JsonFile {
  public:
    static constexpr std::uintmax_t kMaxBytes = 64u << 20;
    // Arrays and objects inside each other; far beyond any document of ours, far below the stack.
    static constexpr int kMaxDepth = 256;

    struct Options {
        bool comments = false;  // allow // and /* */ comments
    };

    // False with `error` set ("malformed JSON at line 3, column 7: ...", "nested deeper than 256").
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, Options options);
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error) {
        return Parse(text, out, error, Options{});
    }
    // The text of a regular file of at most `maxBytes`.
    static bool ReadText(const std::filesystem::path& file, std::string& out, std::string& error,
                         std::uintmax_t maxBytes = kMaxBytes);
    static bool Read(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
    // The deepest nesting of arrays and objects in `text` (brackets inside strings do not count).
    static int NestingDepth(std::string_view text);
};

}  // namespace rs
