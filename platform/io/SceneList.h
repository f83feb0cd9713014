#pragma once
// assets/scenes.json: the ordered scene list, {"scenes": ["boot", "level1", ...]}; a scene's
// index is its position. Each name is a plain identifier naming assets/scenes/NAME.json.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/io/AssetPaths.h"

namespace rs {

// The names in order; faults (unreadable file, a name that is not plain, a name listed twice) go
// to `errors`, and a bad name is left out.
std::vector<std::string> ReadSceneList(const AssetPaths& paths, std::vector<std::string>& errors);

// Fills the engine's scene list from the list file, in order; faults are logged. Returns the
// number of scenes added.
int FillSceneList(Engine& engine, const AssetPaths& paths);

// An entry whose build loads assets/scenes/NAME.json; when it cannot, each fault (file, object,
// field, reason) is said on stderr.
SceneEntry MakeSceneEntry(const std::string& name, const AssetPaths& paths);

}  // namespace rs
