#pragma once
// Where the game keeps its files: the folder given on the command line, else
// $XDG_DATA_HOME/runshot, else ~/.local/share/runshot.
#include <filesystem>
#include <string_view>

namespace rs {

class DataDirectory {
  public:
    static constexpr const char* kTuningFileName = "tuning.json";
    // The tuning service's last good answer (see TuningCache).
    static constexpr const char* kTuningCacheFileName = "tuning-cache.json";
    // Empty when there is no folder to use (no override, no XDG_DATA_HOME and no HOME).
    static std::filesystem::path Resolve(std::string_view override);
};

}  // namespace rs
