#pragma once
// A folder of its own for a run that must leave the player's files alone (a screenshot on fresh
// progress, a replay), removed with everything in it when it goes.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace rs {

class ThrowawayFolder {
  public:
    explicit ThrowawayFolder(const char* prefix) {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / (std::string(prefix) + "-XXXXXX")).string();
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ThrowawayFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;
    // Empty when no folder could be made.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace rs
