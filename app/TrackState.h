#pragma once
// What the headless runs report of the layered blocks and the mini game.
#include <nlohmann/json.hpp>

namespace rs {

class Scene;

// One entry per layered block, in scene order.
nlohmann::json BlocksSummary(const Scene& scene);
// Every mini game of the scene, nearest the start first (by z); empty when it has none.
nlohmann::json MiniGamesSummary(const Scene& scene);

}  // namespace rs
