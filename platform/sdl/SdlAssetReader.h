#pragma once
// The game's shipped files read through SDL's file streams (SDL_RWops): on a desktop they are
// files like any other, in a phone package they are the package's assets, in a browser the files
// preloaded with the page. Installed as the AssetFiles reader by the hosts that have SDL.
#include <cstdint>
#include <filesystem>
#include <string>

namespace rs {

bool ReadWithSdl(const std::filesystem::path& file, std::string& out, std::string& error,
                 std::uintmax_t maxBytes);
// AssetFiles reads through ReadWithSdl from now on.
void ReadAssetsWithSdl();

}  // namespace rs
