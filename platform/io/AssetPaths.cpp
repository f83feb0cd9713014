/*
 * Locates the assets folder, filters names from data and shortens file paths for messages.
 */
#include "platform/io/AssetPaths.h"

#include <cstdlib>

namespace rs {

AssetPaths AssetPaths::FromEnvironment() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("RUNSHOT_ASSETS"); env && *env) return At(env);
#ifdef RUNSHOT_SOURCE_DIR
    return At(std::filesystem::path(RUNSHOT_SOURCE_DIR) / "assets");
#else
    return At("assets");
#endif
}

bool AssetPaths::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string AssetPaths::Label(const std::filesystem::path& file) const {
    if (root.empty()) return file.generic_string();
    std::error_code ec;
    // Compares the path text only, so the file need not exist. With root "assets",
    // "assets/scenes/a.json" becomes "scenes/a.json"; a result that starts with ".." lies outside
    // and keeps its full path.
    const std::filesystem::path rel = file.lexically_normal().lexically_relative(root.lexically_normal());
    if (ec || rel.empty() || *rel.begin() == "..") return file.generic_string();
    return rel.generic_string();
}

}  // namespace rs
