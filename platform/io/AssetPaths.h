#pragma once
// Where the designers' files live: assets/scenes.json, assets/scenes/NAME.json and
// assets/templates/NAME.json. Names read from data are checked before they become paths.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

struct AssetPaths {
    std::filesystem::path root;

    // The one lookup of the game's assets folder: $RUNSHOT_ASSETS when it is set, else beside the
    // executable: its own folder's assets/ (a build tree), else ../share/runshot/assets (an
    // install). When neither holds a scenes.json, the first place looked (messages name it).
    static AssetPaths FromEnvironment();
    static AssetPaths At(std::filesystem::path folder) { return AssetPaths{std::move(folder)}; }
    // The places beside the executable, in the order they are tried.
    static std::vector<std::filesystem::path> BesideExecutable();
    // The folder of the running executable (from the system, or what the host said). Empty when it
    // cannot be told.
    static std::filesystem::path ExecutableFolder();
    // For hosts that know better than the system (SDL_GetBasePath); empty: ask the system again.
    static void SetExecutableFolder(std::filesystem::path folder);
    // A file that ships beside the assets, e.g. "fonts/DejaVuSans-Bold.ttf": next to this assets
    // folder, else in the places beside the executable. The first place when it is nowhere.
    std::filesystem::path ShippedFile(std::string_view relative) const;

    // Letters, digits, '_' and '-' only, 1 to 100 characters: never a path.
    static bool IsPlainName(std::string_view name);

    std::filesystem::path SceneList() const { return root / "scenes.json"; }
    // Only for plain names (checked by the caller).
    std::filesystem::path SceneFile(const std::string& name) const {
        return root / "scenes" / (name + ".json");
    }
    std::filesystem::path TemplateFile(const std::string& name) const {
        return root / "templates" / (name + ".json");
    }
    std::filesystem::path TuningDocument(const std::string& name) const {
        return root / "tuning" / (name + ".json");
    }

    // A file's name in messages: relative to the assets folder when it lies inside it.
    std::string Label(const std::filesystem::path& file) const;
};

}  // namespace rs
