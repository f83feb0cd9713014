#include "game/level/GameLayers.h"

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionLayers.h"

namespace rs {

namespace {
// The game's layers join the names scene files may use.
const bool kLayersAdded = [] {
    for (std::string_view layer : GameLayers::All) LayerNames().Add(layer);
    return true;
}();
}  // namespace

void GameLayers::MakeDebris(Collider& collider) {
    collider.SetLayer(Debris);
    RecycledVector<RecycledString> touches;
    touches.emplace_back(Track);
    collider.SetCollidesWith(touches);
}

}  // namespace rs
