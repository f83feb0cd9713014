#pragma once
// The finale as the headless runs report it: the barrel rows and the row that stopped the runner,
// the track barrels, and the final collectables.
#include <nlohmann/json.hpp>

namespace rs {

class Scene;

// Adds "finale" (null when the scene has no finale), "trackBarrels" and "collectables" to `state`.
void AddFinaleState(const Scene* scene, nlohmann::json& state);
// The finale row whose barrel stopped the runner, or null.
nlohmann::json FinaleRowReached(const Scene* scene);

}  // namespace rs
