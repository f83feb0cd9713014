#pragma once
// A folder of its own for a run that must leave the player's files alone (a screenshot on fresh
// progress, a replay), removed with everything in it when it goes.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/AppCommand.h"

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

// Without --data-dir, a run that must leave the player's progress alone (a picture on fresh
// progress) plays in a folder of its own, kept in `folder` for as long as the run lasts. False
// (said on stderr) when none can be made.
inline bool UseFreshDataFolder(AppOptions& shared, std::unique_ptr<ThrowawayFolder>& folder,
                               const char* prefix) {
    if (!shared.dataDir.empty()) return true;
    folder = std::make_unique<ThrowawayFolder>(prefix);
    if (folder->Path().empty()) {
        std::fprintf(stderr, "runshot: no temporary data folder could be made (use --data-dir)\n");
        return false;
    }
    shared.dataDir = folder->Path();
    return true;
}

}  // namespace rs
