#include "platform/services/DataDirectory.h"

#include <cstdlib>

namespace rs {

std::filesystem::path DataDirectory::Resolve(std::string_view override) {
    if (!override.empty()) return std::filesystem::path(override);
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "runshot";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "runshot";
    return {};
}

}  // namespace rs
