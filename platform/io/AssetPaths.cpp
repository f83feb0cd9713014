/*
 * Works out where the shipped files lie, starting from the executable's folder, which is cached
 * behind a mutex. The assets folder comes from the environment or from the places beside the
 * executable, and other shipped files are then sought around it. Lookups that find nothing still
 * return a path, so the later read can fail with a name to show.
 */
#include "platform/io/AssetPaths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace rs {
namespace {

struct ExecutablePlace {
    std::mutex mutex;
    std::filesystem::path folder;
    bool known = false;
};

ExecutablePlace& Place() {
    static ExecutablePlace place;
    return place;
}

std::filesystem::path AskTheSystem() {
    std::error_code ec;
#if defined(__linux__)
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.has_parent_path()) return self.parent_path();
#endif
    return {};
}

// The error_code overload makes a place that cannot be examined count as absent instead of
// throwing.
bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

}  // namespace

std::filesystem::path AssetPaths::ExecutableFolder() {
    ExecutablePlace& p = Place();
    const std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.known) {
        p.folder = AskTheSystem();
        // Set even when the answer is empty, so a failed lookup is not repeated on each call.
        p.known = true;
    }
    return p.folder;
}

void AssetPaths::SetExecutableFolder(std::filesystem::path folder) {
    ExecutablePlace& p = Place();
    const std::lock_guard<std::mutex> lock(p.mutex);
    p.folder = std::move(folder);
    p.known = !p.folder.empty();
}

std::vector<std::filesystem::path> AssetPaths::BesideExecutable() {
    const std::filesystem::path exe = ExecutableFolder();
    if (exe.empty()) return {};
    // For /opt/bin the second place is /opt/share/runshot; the ".." is resolved on the text alone,
    // without following links.
    return {exe, (exe / ".." / "share" / "runshot").lexically_normal()};
}

AssetPaths AssetPaths::FromEnvironment() {
    // An empty variable counts as unset. A set one is taken as it stands, without looking for
    // scenes.json.
    if (const char* env = std::getenv("RUNSHOT_ASSETS"); env && *env) return At(env);
    const std::vector<std::filesystem::path> places = BesideExecutable();
    for (const auto& place : places)
        if (Exists(place / "assets" / "scenes.json")) return At(place / "assets");
    return At(places.empty() ? std::filesystem::path("assets") : places.front() / "assets");
}

std::filesystem::path AssetPaths::ShippedFile(std::string_view relative) const {
    std::vector<std::filesystem::path> places;
    if (!root.empty()) {
        // "/game/assets/" has no filename, and its parent is "/game/assets"; trimming it first
        // makes the next parent_path() give "/game" with or without the trailing slash.
        const std::filesystem::path folder = root.has_filename() ? root : root.parent_path();
        places.push_back(folder.parent_path());
    }
    for (auto& place : BesideExecutable()) places.push_back(std::move(place));
    for (const auto& place : places)
        if (Exists(place / relative)) return place / relative;
    return places.empty() ? std::filesystem::path(relative) : places.front() / relative;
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
    // Compares text only, hence both sides are normalised. With root /g/assets,
    // /g/assets/scenes/a.json becomes scenes/a.json, while /g/x.json gives ../x.json and so keeps
    // its full path.
    const std::filesystem::path rel = file.lexically_normal().lexically_relative(root.lexically_normal());
    if (ec || rel.empty() || *rel.begin() == "..") return file.generic_string();
    return rel.generic_string();
}

}  // namespace rs
