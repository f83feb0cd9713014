#pragma once
// The level context of the scene playing now, for tests and benches that drive a whole level:
// TheLevel().gun->fireRate, TheManager().Phase().
#include "game/flow/GameManager.h"
#include "game/level/LevelContext.h"
#include "platform/core/Engine.h"

namespace rs::test {

inline LevelContext& TheLevel() {
    return LevelContext::Of(*SceneManager::ActiveScene());
}

// The level's game manager: null before one has woken.
inline GameManager* TheManagerOrNull() {
    return dynamic_cast<GameManager*>(TheLevel().flow.get());
}
inline GameManager& TheManager() {
    return *TheManagerOrNull();
}

}  // namespace rs::test
