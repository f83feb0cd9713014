#include "platform/io/JsonFile.h"

#include <fstream>
#include <sstream>

namespace rs {

bool JsonFile::Parse(std::string_view text, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "parse error".
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        error = "malformed JSON: " + what;
        return false;
    }
}

bool JsonFile::ReadText(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxBytes) {
        error = ec ? "cannot read the file size" : "the file is larger than 64 MB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = std::move(text).str();
    return true;
}

bool JsonFile::Read(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::string text;
    return ReadText(file, text, error) && Parse(text, out, error);
}

}  // namespace rs
