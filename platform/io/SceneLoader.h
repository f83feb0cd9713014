#pragma once
// Loading designers' scene files into a scene. See docs/scene-format.md for the format.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/io/AssetPaths.h"
#include "platform/io/LoadResult.h"

namespace rs {

class Scene;

// Adds the file's objects to `scene` (parents first, in file order), reading templates it names
// from paths.TemplateFile(...) once per scene. Nothing of the file is added when any fault is
// found. The objects do not wake here if the scene's waking is blocked (as during a scene build);
// otherwise they wake together once the whole file is in.
LoadResult LoadSceneFile(const std::filesystem::path& file, Scene& scene, const AssetPaths& paths);
// The same from text in memory; `fileLabel` starts every message.
LoadResult LoadSceneText(std::string_view text, const std::string& fileLabel, Scene& scene,
                         const AssetPaths& paths);

}  // namespace rs
