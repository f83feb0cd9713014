#pragma once
// The install id: one per data folder, random (16 bytes from the system's source, as 32 hex
// digits), made the first time the game runs with that folder and kept in it (kFileName). Every
// analytics event carries it, so that an endpoint can tell players apart without knowing who they
// are. Nothing else is in the file.
#include <filesystem>
#include <string>

namespace rs {

class InstallId {
  public:
    static constexpr const char* kFileName = "install-id";

    // The folder's id, made and stored when it has none (or the file holds no id). Without a folder,
    // or when the file cannot be written, a fresh id for this run (said once).
    static std::string For(const std::filesystem::path& dataDir);
};

}  // namespace rs
