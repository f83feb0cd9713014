#include "app/GameSetup.h"

#include <cstdio>

#include "app/DemoScene.h"
#include "app/SceneFiles.h"
#include "app/ServiceSetup.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSounds.h"
#include "platform/audio/MixerAudio.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace rs {

GameSetup::GameSetup(Engine& engine, const AppOptions& options, WithoutLevels without) : engine_(engine) {
    if (!InstallServices(options)) {
        ready_ = false;
        return;
    }
    // Remote tuning that arrived meanwhile takes effect as each scene loads, before it wakes.
    Services::FollowSceneLoads(engine_);
    auto sound = std::make_unique<MixerAudio>();  // plays to no device until the window attaches one
    GameSounds::LoadInto(*sound);
    Services::InstallSound(std::move(sound));
    if (!AddScenesFromFiles(engine_)) {
        if (without == WithoutLevels::PlayDemo) {
            std::fprintf(stderr, "runshot: no level list; playing the demo scene\n");
            engine_.AddScene(DemoSceneEntry());
            demo_ = true;
            return;
        }
        std::fprintf(stderr, "no scene could be listed from %s\n",
                     AssetPaths::FromEnvironment().SceneList().string().c_str());
        ready_ = false;
        return;
    }
    Input::SetScreenSize({540, 960});
    // A level file that does not load leaves an empty scene; the game goes on to the next one.
    engine_.OnSceneFailed(&GameManager::SkipFailedLevel);
}

bool GameSetup::StartFirstScene() {
    if (engine_.SceneCount() == 0) {
        std::fprintf(stderr, "the scene list is empty\n");
        return false;
    }
    return engine_.LoadSceneNow(0);
}

}  // namespace rs
