/*
 * Gives DataDirectory a callback that looks up SDL's preference folder when called.
 */
#include "platform/sdl/SdlDataFolder.h"

#include <SDL.h>

#include "platform/services/DataDirectory.h"

namespace rs {

std::filesystem::path SdlPreferenceFolder(const std::string& app) {
    char* path = SDL_GetPrefPath("", app.c_str());
    if (!path) return {};
    std::filesystem::path folder(path);
    // The path holds its own copy, so SDL's buffer can go.
    SDL_free(path);
    return folder;
}

void UseSdlDataFolder(std::string app) {
    DataDirectory::UseHostFolder([app = std::move(app)] { return SdlPreferenceFolder(app); });
}

}  // namespace rs
