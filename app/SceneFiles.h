#pragma once
#include "platform/core/Engine.h"
#include "platform/io/AssetPaths.h"

namespace rs {

// Fills the engine's scene list from assets/scenes.json, in order (scene index = position).
// Faults of the list are logged; returns false when no scene could be listed.
bool AddScenesFromFiles(Engine& engine, const AssetPaths& paths = AssetPaths::FromEnvironment());

}  // namespace rs
