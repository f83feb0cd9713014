/*
 * Picks the folder for the game's files by trying the caller's choice, the XDG variables and the
 * registered host function in turn; the first that applies wins.
 */
#include "platform/services/DataDirectory.h"

#include <cstdlib>

namespace rs {
namespace {

DataDirectory::HostFolder& Host() {
    // Built on first use, so a folder can be registered at any point of start-up; it must be set
    // before the Resolve() call that needs it.
    static DataDirectory::HostFolder folder;
    return folder;
}

}  // namespace

bool DataDirectory::XdgApplies() {
#if (defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__)) && !defined(__ANDROID__) && \
    !defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

void DataDirectory::UseHostFolder(HostFolder folder) {
    Host() = std::move(folder);
}

std::filesystem::path DataDirectory::Resolve(std::string_view override) {
    if (!override.empty()) return std::filesystem::path(override);
    if (XdgApplies()) {
        // Relative values of XDG_DATA_HOME are invalid and ignored, as the base-directory rules say.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // An unset, empty or relative value falls through to HOME.
        if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
            return std::filesystem::path(xdg) / "runshot";
        const char* home = std::getenv("HOME");
        if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "runshot";
    }
    if (const HostFolder& host = Host()) return host();
    return {};
}

}  // namespace rs
