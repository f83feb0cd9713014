#pragma once
// SDL's preference path as the data folder where the XDG rules do not apply: a phone's app
// storage, a browser's persistent store. SDL makes the folder when it is first asked for.
#include <filesystem>
#include <string>

namespace rs {

// The folder SDL keeps for `app` (empty when SDL has none).
std::filesystem::path SdlPreferenceFolder(const std::string& app);
// DataDirectory falls back to SdlPreferenceFolder(app) from now on.
void UseSdlDataFolder(std::string app);

}  // namespace rs
