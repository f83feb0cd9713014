#pragma once
// What the headless runs report of the layered blocks and the mini game.
#include <nlohmann/json.hpp>

namespace rs {

class Scene;

// One entry per layered block, in scene order.
nlohmann::json BlocksSummary(const Scene& scene);
// The scene's (first) mini game, or null when it has none.
nlohmann::json MiniGameSummary(const Scene& scene);

}  // namespace rs
