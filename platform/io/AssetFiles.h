#pragma once
// The one way the game's shipped files are read: scenes, templates, tuning documents, the font.
// By default from the file system; a host installs a reader of its own (SDL's file streams serve
// a phone package's assets and a browser's preloaded files through this same call).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace rs {

// What tells a file changed: whether it is there, its size and when it was last written.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t written = 0;  // in the file system's own ticks
    bool operator==(const FileStamp&) const = default;
};

class AssetFiles {
  public:
    // The whole file into `out`; false with `error` set ("no such file" when it is not there).
    using Reader = std::function<bool(const std::filesystem::path& file, std::string& out, std::string& error,
                                      std::uintmax_t maxBytes)>;
    static constexpr std::uintmax_t kMaxBytes = 64u << 20;

    static bool Read(const std::filesystem::path& file, std::string& out, std::string& error,
                     std::uintmax_t maxBytes = kMaxBytes);
    // Read, then parsed with the limits of JsonFile.
    static bool ReadJson(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

    // The file's stamp on the file system (a file a designer edits: in a build tree or a folder
    // RUNSHOT_ASSETS names). Never throws; a file that cannot be looked at is not there.
    static FileStamp Stamp(const std::filesystem::path& file);

    // Set once by the host before anything is read; null goes back to the file system.
    static void UseReader(Reader reader);
    // The file-system reader: only regular files, never waiting on a pipe or a device.
    static bool ReadFromDisk(const std::filesystem::path& file, std::string& out, std::string& error,
                             std::uintmax_t maxBytes);
};

}  // namespace rs
