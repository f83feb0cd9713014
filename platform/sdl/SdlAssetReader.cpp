#include "platform/sdl/SdlAssetReader.h"

#include <SDL.h>

#include <system_error>

#include "platform/io/AssetFiles.h"

namespace rs {
namespace {

std::string SizeText(std::uintmax_t bytes) {
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

}  // namespace

bool ReadWithSdl(const std::filesystem::path& file, std::string& out, std::string& error,
                 std::uintmax_t maxBytes) {
    // Where the name is a file of the disk, only a regular one is opened: a pipe would block the
    // read and a device never end it. (A package's assets are not on the disk; SDL finds them.)
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!ec && std::filesystem::exists(status)) {
        if (std::filesystem::is_directory(status)) {
            error = "no such file";
            return false;
        }
        if (!std::filesystem::is_regular_file(status)) {
            error = "not a regular file (a pipe or a device?)";
            return false;
        }
    }
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) {
        error = "no such file";
        return false;
    }
    const Sint64 size = SDL_RWsize(in);
    if (size > 0 && static_cast<std::uintmax_t>(size) > maxBytes) {
        SDL_RWclose(in);
        error = "the file is larger than " + SizeText(maxBytes);
        return false;
    }
    std::string text;
    if (size > 0) text.reserve(static_cast<std::size_t>(size));
    char buffer[16384];
    for (std::size_t n; (n = SDL_RWread(in, buffer, 1, sizeof buffer)) > 0;) {
        if (text.size() + n > maxBytes) {  // a stream that does not tell its size
            SDL_RWclose(in);
            error = "the file is larger than " + SizeText(maxBytes);
            return false;
        }
        text.append(buffer, n);
    }
    SDL_RWclose(in);
    out = std::move(text);
    return true;
}

void ReadAssetsWithSdl() {
    AssetFiles::UseReader(ReadWithSdl);
}

}  // namespace rs
