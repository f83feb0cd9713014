#pragma once
// Where the game keeps its files: the folder given on the command line; else, on a desktop where
// the XDG base-directory rules apply, $XDG_DATA_HOME/runshot or ~/.local/share/runshot; else the
// host's own folder for the app (a phone's app storage, a browser's persistent store: SDL's
// preference path). Without any, progress is kept in memory for the run.
#include <filesystem>
#include <functional>
#include <string_view>

namespace rs {

class DataDirectory {
  public:
    static constexpr const char* kTuningFileName = "tuning.json";
    // The tuning service's last good answer (see TuningCache).
    static constexpr const char* kTuningCacheFileName = "tuning-cache.json";
    // Empty when there is no folder to use.
    static std::filesystem::path Resolve(std::string_view override);

    // The host's folder, asked for only when nothing before it applies (asking may make it).
    // Empty answers: the host has none. Null: no host folder.
    using HostFolder = std::function<std::filesystem::path()>;
    static void UseHostFolder(HostFolder folder);
    // Whether the XDG rules decide here (desktop Linux and the BSDs).
    static bool XdgApplies();
};

}  // namespace rs
