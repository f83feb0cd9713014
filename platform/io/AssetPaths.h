#pragma once
// Where the designers' files live: assets/scenes.json, assets/scenes/NAME.json and
// assets/templates/NAME.json. Names read from data are checked before they become paths.
#include <filesystem>
#include <string>
#include <string_view>

namespace rs {

struct AssetPaths {
    std::filesystem::path root;

    // $RUNSHOT_ASSETS, else the source tree's assets folder, else ./assets.
    static AssetPaths FromEnvironment();
    static AssetPaths At(std::filesystem::path folder) { return AssetPaths{std::move(folder)}; }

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

    // A file's name in messages: relative to the assets folder when it lies inside it.
    std::string Label(const std::filesystem::path& file) const;
};

}  // namespace rs
