#pragma once
// Checking a level's set-up before anyone plays it: the loader's checks, then every registered
// component rule (TypeBuilder::Rule) on each component of the loaded scene, inactive objects
// included, then the scene-wide rules; and for the whole game, the scene list's own rules.
// Designer strings are checked against what exists too: each object's tag, and every string
// field registered with a name set (textures, sprites, pool tags), in the scene and in the
// templates it read.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/io/AssetPaths.h"
#include "platform/io/SetupReport.h"

namespace rs {

class Scene;

using SceneRule = std::function<void(Scene&, SetupReport&)>;
// A rule on a whole scene (no component of its own); registered once, at start-up.
void RegisterSceneRule(SceneRule rule);
// A rule on the scene list (the scene names in their order), checked when validate reads the
// list; its faults are placed at the list file. Registered once, at start-up.
using SceneListRule = std::function<void(const std::vector<std::string>& scenes, SetupReport&)>;
void RegisterSceneListRule(SceneListRule rule);

// Runs the name checks, the component and the scene rules on a loaded scene; `fileLabel` starts
// each line.
void ValidateScene(Scene& scene, const std::string& fileLabel, SetupReport& report);
// The name checks on the templates the scene holds, each under its own file's label.
void ValidateTemplates(const Scene& scene, const AssetPaths& paths, SetupReport& report);
// Loads one scene file into a fresh scene (nothing wakes) and validates it.
void ValidateSceneFile(const std::filesystem::path& file, const AssetPaths& paths, SetupReport& report,
                       int buildIndex = -1);
// The files given (paths, or scene names for assets/scenes/NAME.json); with none, the scene list
// and every scene in it.
SetupReport ValidateFiles(const std::vector<std::string>& files, const AssetPaths& paths);

}  // namespace rs
