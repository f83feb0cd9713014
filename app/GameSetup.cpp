#include "app/GameSetup.h"

#include "platform/core/Log.h"

namespace rs {

GameSetup::GameSetup(Engine& engine, const AppOptions& /*options*/) : engine_(engine) {}

void GameSetup::StartFirstScene() {
    if (engine_.SceneCount() > 0) engine_.LoadSceneNow(0);
}

}  // namespace rs
