#pragma once
// What the headless runs report of the game: the phase of the level, stored progress, texts,
// the runner, the cameras and the gun.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.h"

namespace rs {

// "waiting", "running", "won" or "failed" ("none" when the scene has no game manager).
const char* PhaseOf(const Engine& engine);
nlohmann::json GameStateSummary(const Engine& engine);
// One level's line in the --levels summary, as it stands at its end: the level, its scene, the
// seconds it took (added by the caller), shots, the coins it earned since `coinsAtStart`, the doors
// taken (open ones passed), the gun's cylinders, the finale row reached and the high score.
nlohmann::json LevelSummary(const Engine& engine, float coinsAtStart);
// Shop purchases made so far, all slots together (0 in a scene without a shop).
std::int64_t UpgradesBought(const Engine& engine);
// The stored progress ("Coin", "Level", "LevelPref") as the summary's prefs give it, and the scene.
nlohmann::json StoredProgress(const Engine& engine);

}  // namespace rs
